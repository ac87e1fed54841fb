/*
 * Tries the command line's file first, then the fallback path, then memory; only the first branch
 * is handed `error`, so the others give no reason.
 */
#include "app/open_store.h"

#include "platform/store/memory_store.h"
#include "platform/store/open_or_recover.h"

namespace app {

std::unique_ptr<engine::KeyValueStore> OpenStore(const Options& options, const std::string& fallback, engine::LogSink& log,
                                                 std::string& error) {
    if (!options.store.empty()) return store::OpenGiven(options.store, log, error);
    if (fallback.empty()) return std::make_unique<store::MemoryStore>();
    return store::OpenOrRecover(fallback, log);
}

}  // namespace app
