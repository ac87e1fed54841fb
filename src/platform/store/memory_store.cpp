/*
 * Entries live in one ordered map, so a dump lists them sorted by key.
 */
#include "platform/store/memory_store.h"

namespace store {

std::optional<std::int32_t> MemoryStore::Read(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::WriteAll(std::span<const engine::StoreEntry> entries) {
    // Refusing comes first, so a failed call leaves values and count unchanged.
    if (failWrites_) return false;
    for (const auto& e : entries) values_[e.key] = e.value;
    // Counts batches, not entries; an empty one counts too.
    ++writes_;
    return true;
}

std::vector<engine::StoreEntry> MemoryStore::Dump() {
    std::vector<engine::StoreEntry> out;
    for (const auto& [k, v] : values_) out.push_back({k, v});
    return out;
}

}  // namespace store
