// A store a script can make refuse every save, for a reason of its choosing (a full disk, a
// browser that does not allow storage, another copy of the game holding the save): the driver's
// way to see what the player is told. Everything else goes to the store it wraps.
#pragma once

#include <memory>
#include <optional>

#include "engine/platform.h"

namespace headless {

class RefusableStore : public engine::KeyValueStore {
public:
    explicit RefusableStore(std::unique_ptr<engine::KeyValueStore> inner) : inner_(std::move(inner)) {}

    // Nothing: saves go through again.
    void Refuse(std::optional<engine::SaveFailure> why) { refusing_ = why; }

    std::optional<std::int32_t> Read(std::string_view key) override { return inner_->Read(key); }
    const std::string& ReadFault() const override { return inner_->ReadFault(); }
    const std::string& WriteCaveat() const override { return inner_->WriteCaveat(); }
    bool WriteAll(std::span<const engine::StoreEntry> entries) override {
        return !refusing_ && inner_->WriteAll(entries);
    }
    void WriteAllThen(std::span<const engine::StoreEntry> entries, std::function<void(bool)> done) override {
        if (refusing_) {
            done(false);
            return;
        }
        inner_->WriteAllThen(entries, std::move(done));
    }
    std::vector<engine::StoreEntry> Dump() override { return inner_->Dump(); }
    engine::SaveFailure LastFailure() const override { return refusing_ ? *refusing_ : inner_->LastFailure(); }

private:
    std::unique_ptr<engine::KeyValueStore> inner_;
    std::optional<engine::SaveFailure> refusing_;
};

}  // namespace headless
