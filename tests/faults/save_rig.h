// What the save's fault tests share: a private folder of their own, a real save with every
// flag, and the game's managers on an engine whose store is the save file, as in the game.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/class_info.h"
#include "engine/engine.h"
#include "engine/scene_library.h"
#include "game/register_classes.h"
#include "game/state/flag_manager.h"
#include "platform/headless/headless_platform.h"
#include "platform/store/open_or_recover.h"
#include "platform/store/sqlite_store.h"

namespace save_rig {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("roomescape-faults-" + std::to_string(std::random_device{}()));
        fs::create_directories(path);
        fs::permissions(path, fs::perms::owner_all);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Flag i of the saved game: a pattern no reset or partial read can pass for.
inline bool SavedFlag(int i) { return i % 3 == 1 || i == 255; }

inline std::vector<engine::StoreEntry> SavedEntries() {
    std::vector<engine::StoreEntry> entries;
    char key[16];
    for (int i = 0; i < 256; ++i) {
        std::snprintf(key, sizeof key, "flag%03d", i);
        entries.push_back({key, SavedFlag(i) ? 1 : 0});
    }
    entries.push_back({"gd000", 1});
    entries.push_back({"gd001", 1});
    return entries;
}

// A sound save of the game at `file`, as the game writes it.
inline void WriteGoodSave(const fs::path& file) {
    std::string error;
    auto s = store::SqliteStore::Open(file, error);
    ASSERT_NE(s, nullptr) << error;
    const auto entries = SavedEntries();
    ASSERT_TRUE(s->WriteAll(entries)) << s->LastError();
}

// A save as an older game wrote it: the game's table and keys, without the game's mark.
inline void WriteOlderSave(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID; BEGIN;";
    for (const auto& e : SavedEntries()) sql += "INSERT INTO kv VALUES ('" + e.key + "', " + std::to_string(e.value) + ");";
    sql += "COMMIT;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Names in the folder that start with "save.db.bad-": files moved aside.
inline std::vector<std::string> MovedAside(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("save.db.bad-")) names.push_back(entry.path().filename().string());
    return names;
}

inline std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> found;
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) found.push_back(l);
    return found;
}

// The game's managers on an engine whose store is `store`.
class Managers {
public:
    explicit Managers(engine::KeyValueStore& store) : platform_(false) {
        game::RegisterGameClasses(classes_);
        scenes_ = std::make_unique<engine::SceneLibrary>(assets_, classes_);
        const char* scene = R"({"scene": "managers", "objects": [
            {"name": "Flags", "components": [{"class": "FlagManager"}]},
            {"name": "Consent", "components": [{"class": "GdManager"}]}]})";
        EXPECT_TRUE(scenes_->CheckText("managers", scene, "managers.json").empty());
        engine_ = std::make_unique<engine::Engine>(platform_.Services(store), classes_, *scenes_, assets_);
        engine_->LoadSceneNow("managers");
    }
    const std::vector<std::string>& Log() const { return platform_.log.Lines(); }
    game::FlagManager& Flags() { return *game::FlagManager::Instance(); }

private:
    headless::Platform platform_;
    engine::Assets assets_;
    engine::ClassRegistry classes_;
    std::unique_ptr<engine::SceneLibrary> scenes_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace save_rig
