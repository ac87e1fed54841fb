// The save the game starts with, whatever lies on disk. At the game's own save path a file that
// is not a sound save is kept aside under a new name (never deleted) and an empty save takes its
// place; a file named by the player (--store) is moved aside only when it is plainly a damaged
// save of this game, and anything else there is refused untouched. A folder that cannot hold a
// save gives a store that keeps nothing and refuses every save. A save that can be read but not
// written (a read-only file or folder, something planted where its journal goes) is no damage: the
// game continues from it, read-only. Nor is a file the disk fails to read, or a full disk: nothing
// is moved, and the game plays from the save read-only, or without saving. The log says once what
// was wrong and where.
//
//   auto store = store::OpenOrRecover(linux_os::DefaultSavePath(), log);
//   auto given = store::OpenGiven(path, log, refusal);  // null: `refusal` says why
#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform.h"

namespace store {

// For the game's own save path: never null.
std::unique_ptr<engine::KeyValueStore> OpenOrRecover(const std::filesystem::path& path, engine::LogSink& log);

// For a path the player gave: null, with the reason in `refusal`, when the file there is not this
// game's save (another program's file, a folder, a device); nothing was changed then.
std::unique_ptr<engine::KeyValueStore> OpenGiven(const std::filesystem::path& path, engine::LogSink& log, std::string& refusal);

// Where a refused file at `path` is kept: "save.db.bad-20260102-030405", or with "-2", "-3"...
// when that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& path);

}  // namespace store
