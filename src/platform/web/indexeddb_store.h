// The save in the browser's IndexedDB. The page reads every entry before the game starts, so
// reads are answered from memory; each save is one readwrite transaction with strict
// durability, and the save counts only once that transaction has completed; a failed one says
// why (a full storage, storage not allowed, the game taken over by another tab).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/platform.h"

namespace web {

class IndexedDbStore : public engine::KeyValueStore {
public:
    // Takes what the page read before the game started.
    IndexedDbStore();

    std::optional<std::int32_t> Read(std::string_view key) override;
    // The transaction's outcome comes later (WriteAllThen); a write the page cannot even start
    // is refused at once.
    bool WriteAll(std::span<const engine::StoreEntry> entries) override;
    void WriteAllThen(std::span<const engine::StoreEntry> entries, std::function<void(bool)> done) override;
    std::vector<engine::StoreEntry> Dump() override;
    engine::SaveFailure LastFailure() const override { return failure_; }

    // From the page, when a transaction has completed (0) or failed (the page's code of the
    // reason: 1 failed, 2 full, 3 not allowed, 4 another tab holds the game).
    void Finished(int request, int outcome);
    // Called after each outcome has been told: what it changed on screen must be drawn, though
    // nothing moves (a resting page draws no frame of its own).
    void AfterEachOutcome(std::function<void()> then) { afterOutcome_ = std::move(then); }

private:
    // False when the page cannot even start the transaction (no storage here).
    bool Start(std::span<const engine::StoreEntry> entries, std::function<void(bool)> done);

    std::map<std::string, std::int32_t, std::less<>> values_;
    struct Pending {
        std::map<std::string, std::int32_t, std::less<>> entries;
        std::function<void(bool)> done;
    };
    std::map<int, Pending> pending_;
    int nextRequest_ = 1;
    engine::SaveFailure failure_ = engine::SaveFailure::Failed;
    std::function<void()> afterOutcome_;
};

}  // namespace web
