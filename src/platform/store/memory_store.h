// A store that lives in memory, for tests; it can be told to refuse writes, like a full disk.
#pragma once

#include <map>
#include <string>

#include "engine/platform.h"

namespace store {

class MemoryStore : public engine::KeyValueStore {
public:
    std::optional<std::int32_t> Read(std::string_view key) override;
    bool WriteAll(std::span<const engine::StoreEntry> entries) override;
    std::vector<engine::StoreEntry> Dump() override;

    void Set(const std::string& key, std::int32_t value) { values_[key] = value; }
    // Refuses every write while `fail`, for the reason given.
    void FailWrites(bool fail, engine::SaveFailure why = engine::SaveFailure::Failed) {
        failWrites_ = fail;
        failure_ = why;
    }
    engine::SaveFailure LastFailure() const override { return failure_; }
    int WriteCount() const { return writes_; }

private:
    std::map<std::string, std::int32_t, std::less<>> values_;
    bool failWrites_ = false;
    engine::SaveFailure failure_ = engine::SaveFailure::Failed;
    int writes_ = 0;
};

}  // namespace store
