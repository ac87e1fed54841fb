// The save a run uses, chosen from the command line in one place for every back end with files.
#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/platform.h"

namespace app {

// The file of --store, else `fallback` (empty: memory). A file that cannot be used is recovered
// and said once in `log` (store::OpenOrRecover): never null.
std::unique_ptr<engine::KeyValueStore> OpenStore(const Options& options, const std::string& fallback, engine::LogSink& log);

}  // namespace app
