#include "game/state/progress_store.h"

#include <array>
#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "game/state/flag_manager.h"

namespace game {

namespace {

// Index 7 with prefix "flag" gives "flag007". Existing saves are found by these exact names, so
// changing the format would make them read as missing.
std::string Key(const char* prefix, int index) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%03d", prefix, index);
    return buf;
}

void SayCaveat(engine::Engine& e) {
    if (const std::string& caveat = e.Store().WriteCaveat(); !caveat.empty()) e.Log(engine::LogGroup::Engine, "saved, but " + caveat);
}

// True of every store, whether or not it held a save before.
void SayRefused(engine::Engine& e) {
    e.Log(engine::LogGroup::Engine, "save failed: the store refused the write; what it held before is unchanged");
}

bool Write(const std::vector<engine::StoreEntry>& entries) {
    auto& e = engine::Engine::Current();
    if (e.Store().WriteAll(entries)) {
        SayCaveat(e);
        return true;
    }
    SayRefused(e);
    return false;
}

}  // namespace

std::string FlagKey(int index) { return Key("flag", index); }
std::string ConsentKey(int index) { return Key("gd", index); }

// Each element looks the manager up again, as every flag access does. A missing manager (a
// scene without one) ends the loop: Instance() has said so in the log, and a save then writes
// nothing rather than half a set.
template <class Manager>
std::vector<engine::StoreEntry> Entries(std::string (*key)(int)) {
    std::vector<engine::StoreEntry> entries;
    for (int i = 0; Manager::Instance() && i < static_cast<int>(Manager::Instance()->flags.size()); ++i)
        entries.push_back({key(i), Manager::Instance()->flags[static_cast<size_t>(i)] ? 1 : 0});
    // An empty list is the sign of failure the callers test for. If the manager vanished after 100
    // of 256 entries, those 100 are thrown away.
    if (entries.size() != static_cast<size_t>(Manager::kCount)) entries.clear();
    return entries;
}

// False has two causes: no manager to read from, or a write the store refused.
template <class Manager>
bool SaveAll(std::string (*key)(int)) {
    auto entries = Entries<Manager>(key);
    return !entries.empty() && Write(entries);
}

// Every value is read before any flag changes: a load the disk fails changes none (the store has
// turned saving off then, so the flags it could not read are never saved over).
template <class Manager>
bool LoadAll(std::string (*key)(int), const char* what) {
    auto& e = engine::Engine::Current();
    std::array<bool, Manager::kCount> read{};
    for (int i = 0; i < Manager::kCount; ++i) {
        const auto value = e.Store().Read(key(i));
        if (const std::string& fault = e.Store().ReadFault(); !fault.empty()) {
            e.Log(engine::LogGroup::Engine, std::string(what) + " failed: " + fault + "; no flag was taken from the save, and saving is off for this run so the save stays as it is");
            return false;
        }
        read[static_cast<size_t>(i)] = value.value_or(0) != 0;
    }
    for (int i = 0; i < Manager::kCount; ++i) {
        Manager* m = Manager::Instance();
        if (!m) return false;
        m->flags[static_cast<size_t>(i)] = read[static_cast<size_t>(i)];
    }
    return true;
}

bool SaveGameFlags() { return SaveAll<FlagManager>(FlagKey); }

namespace {

// Every flag of the manager's, or nothing when a manager is missing (`done` hears of a refusal).
void WriteThen(std::vector<engine::StoreEntry> entries, std::function<void(bool)> done) {
    if (entries.empty()) {
        done(false);
        return;
    }
    engine::Engine::Current().Store().WriteAllThen(entries, [done = std::move(done)](bool ok) {
        if (auto* e = engine::Engine::CurrentOrNull()) {
            if (ok) SayCaveat(*e);
            else SayRefused(*e);
        }
        done(ok);
    });
}

}  // namespace

void SaveGameFlagsThen(std::function<void(bool)> done) { WriteThen(Entries<FlagManager>(FlagKey), std::move(done)); }
void SaveConsentFlagsThen(std::function<void(bool)> done) { WriteThen(Entries<GdManager>(ConsentKey), std::move(done)); }
bool SaveConsentFlags() { return SaveAll<GdManager>(ConsentKey); }
bool LoadGameFlags() { return LoadAll<FlagManager>(FlagKey, "continue"); }

std::optional<GameFlags> StoredGameFlags() {
    auto& store = engine::Engine::Current().Store();
    GameFlags flags{};
    bool any = false;
    for (int i = 0; i < FlagManager::kCount; ++i) {
        const auto value = store.Read(FlagKey(i));
        // Never half a save (a save code of it, a Continue that looks live on it).
        if (!store.ReadFault().empty()) {
            engine::Engine::Current().Log(engine::LogGroup::Engine, "reading the saved game failed: " + store.ReadFault() +
                                                                        "; saving is off for this run so the save stays as it is");
            return std::nullopt;
        }
        any = any || value.has_value();
        flags[static_cast<size_t>(i)] = value.value_or(0) != 0;
    }
    if (!any) return std::nullopt;
    return flags;
}

void SaveGameFlagsThen(const GameFlags& flags, std::function<void(bool)> done) {
    std::vector<engine::StoreEntry> entries;
    for (int i = 0; i < FlagManager::kCount; ++i) entries.push_back({FlagKey(i), flags[static_cast<size_t>(i)] ? 1 : 0});
    WriteThen(std::move(entries), std::move(done));
}
bool LoadConsentFlags() { return LoadAll<GdManager>(ConsentKey, "reading the consent"); }

}  // namespace game
