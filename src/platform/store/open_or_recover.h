// The save the game starts with, whatever lies on disk. A file that is not a sound save is kept
// aside under a new name (never deleted) and an empty save takes its place; a folder that cannot
// hold a save gives a store that keeps nothing and refuses every save. Either way the game starts
// and the log says once what was wrong and where.
//
//   auto store = store::OpenOrRecover(path, log);
#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform.h"

namespace store {

std::unique_ptr<engine::KeyValueStore> OpenOrRecover(const std::filesystem::path& path, engine::LogSink& log);

// Where a refused file at `path` is kept: "save.db.bad-20260102-030405", or with "-2", "-3"...
// when that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& path);

}  // namespace store
