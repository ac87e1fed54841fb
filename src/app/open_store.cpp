#include "app/open_store.h"

#include "platform/store/memory_store.h"
#include "platform/store/open_or_recover.h"

namespace app {

std::unique_ptr<engine::KeyValueStore> OpenStore(const Options& options, const std::string& fallback, engine::LogSink& log) {
    const std::string path = options.store.empty() ? fallback : options.store;
    if (path.empty()) return std::make_unique<store::MemoryStore>();
    return store::OpenOrRecover(path, log);
}

}  // namespace app
