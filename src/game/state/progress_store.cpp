#include "game/state/progress_store.h"

#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "game/state/flag_manager.h"

namespace game {

namespace {

std::string Key(const char* prefix, int index) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%03d", prefix, index);
    return buf;
}

bool ReadFlag(const std::string& key) { return engine::Engine::Current().Store().Read(key).value_or(0) != 0; }

bool Write(const std::vector<engine::StoreEntry>& entries) {
    auto& e = engine::Engine::Current();
    if (e.Store().WriteAll(entries)) return true;
    e.Log(engine::LogGroup::Engine, "save failed: the store refused the write; the previous save is kept");
    return false;
}

}  // namespace

std::string FlagKey(int index) { return Key("flag", index); }
std::string ConsentKey(int index) { return Key("gd", index); }

bool SaveGameFlags() {
    std::vector<engine::StoreEntry> entries;
    entries.reserve(FlagManager::kCount);
    // The manager is looked up again for every element, as every flag access is.
    for (int i = 0; i < static_cast<int>(FlagManager::Instance()->flags.size()); ++i)
        entries.push_back({FlagKey(i), FlagManager::Instance()->flags[static_cast<size_t>(i)] ? 1 : 0});
    return Write(entries);
}

bool SaveConsentFlags() {
    std::vector<engine::StoreEntry> entries;
    for (int i = 0; i < static_cast<int>(GdManager::Instance()->flags.size()); ++i)
        entries.push_back({ConsentKey(i), GdManager::Instance()->flags[static_cast<size_t>(i)] ? 1 : 0});
    return Write(entries);
}

void LoadGameFlags() {
    for (int i = 0; i < FlagManager::kCount; ++i) FlagManager::Instance()->flags[static_cast<size_t>(i)] = ReadFlag(FlagKey(i));
}

void LoadConsentFlags() {
    for (int i = 0; i < GdManager::kCount; ++i) GdManager::Instance()->flags[static_cast<size_t>(i)] = ReadFlag(ConsentKey(i));
}

}  // namespace game
