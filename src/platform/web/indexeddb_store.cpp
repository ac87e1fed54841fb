/*
 * Serves reads from a map filled at construction and hands each save to the page under a request
 * number. Start parks the entries and the callback under that number; the page later calls
 * re_store_finished, which reaches Finished through the_store, and only there do successful values
 * enter the map. The store must therefore be constructed before the page reports an outcome.
 */
#include "platform/web/indexeddb_store.h"

#include <cstdlib>
#include <string>

#include "engine/split.h"
#include "platform/web/web_calls.h"

namespace web {

namespace {

IndexedDbStore* the_store = nullptr;

// store.js's codes of a failure.
engine::SaveFailure FailureOf(int code) {
    // Code 1 and any code not listed here become Failed.
    switch (code) {
        case 2: return engine::SaveFailure::Full;
        case 3: return engine::SaveFailure::NotAllowed;
        case 4: return engine::SaveFailure::OtherCopy;
        default: return engine::SaveFailure::Failed;
    }
}

}  // namespace

IndexedDbStore::IndexedDbStore() {
    the_store = this;
    char* text = re_store_loaded();
    if (!text) return;
    const std::string loaded(text);
    std::free(text);
    for (const std::string_view line : engine::SplitOn(loaded, '\n')) {
        const auto eq = line.rfind('=');
        if (eq == std::string_view::npos) continue;
        const std::string number(line.substr(eq + 1));
        char* end = nullptr;
        const long value = std::strtol(number.c_str(), &end, 10);
        // The number must run to the end of its line: "flag001=7" is kept as 7, "flag001=7x" is
        // skipped.
        if (end && *end == '\0') values_[std::string(line.substr(0, eq))] = static_cast<std::int32_t>(value);
    }
}

std::optional<std::int32_t> IndexedDbStore::Read(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool IndexedDbStore::WriteAll(std::span<const engine::StoreEntry> entries) {
    // A caller that cannot wait (the consent answer) learns only whether the write has started.
    return Start(entries, {});
}

void IndexedDbStore::WriteAllThen(std::span<const engine::StoreEntry> entries, std::function<void(bool)> done) {
    // Start gets a copy of `done`, so this one can still be called when the write is refused; a
    // started write calls its copy from Finished.
    if (!Start(entries, done)) done(false);
}

bool IndexedDbStore::Start(std::span<const engine::StoreEntry> entries, std::function<void(bool)> done) {
    Pending p;
    std::string text;
    for (const auto& e : entries) {
        // Keys are the game's own ("flag001"); a key the line format cannot carry is refused.
        if (e.key.find_first_of("=\n") != std::string::npos) {
            failure_ = engine::SaveFailure::Failed;
            return false;
        }
        p.entries[e.key] = e.value;
        text += e.key + "=" + std::to_string(e.value) + "\n";
    }
    p.done = std::move(done);
    const int request = nextRequest_++;
    // Parked before the page is called, so the outcome finds its entry by number.
    pending_.emplace(request, std::move(p));
    const int refused = re_store_write(request, text.c_str());
    if (refused == 0) return true;
    pending_.erase(request);
    failure_ = FailureOf(refused);
    return false;
}

void IndexedDbStore::Finished(int request, int outcome) {
    auto it = pending_.find(request);
    if (it == pending_.end()) return;
    // Taken out of the map before the callback runs, so a callback that starts another save cannot
    // disturb this entry.
    Pending p = std::move(it->second);
    pending_.erase(it);
    const bool ok = outcome == 0;
    if (!ok) failure_ = FailureOf(outcome);
    // Memory follows the store: only a completed transaction changes what reads return.
    if (ok)
        for (auto& [key, value] : p.entries) values_[key] = value;
    // Runs after the map is updated, so the callback already reads the new values.
    if (p.done) p.done(ok);
    if (afterOutcome_) afterOutcome_();
}

std::vector<engine::StoreEntry> IndexedDbStore::Dump() {
    std::vector<engine::StoreEntry> all;
    for (const auto& [key, value] : values_) all.push_back({key, value});
    return all;
}

}  // namespace web

extern "C" __attribute__((used)) void re_store_finished(int request, int outcome) {
    if (web::the_store) web::the_store->Finished(request, outcome);
}
