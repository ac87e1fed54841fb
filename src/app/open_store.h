// The save a run uses, chosen from the command line in one place for every back end with files.
#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/platform.h"

namespace app {

// The file of --store, else `fallback` (empty: memory). A file that cannot be used is recovered
// and said once in `log` (store::OpenGiven, store::OpenOrRecover); null, with the reason in
// `error`, only when --store names a file that is not this game's save.
std::unique_ptr<engine::KeyValueStore> OpenStore(const Options& options, const std::string& fallback, engine::LogSink& log,
                                                 std::string& error);

}  // namespace app
