// The web build has no SQLite: a save file named on the command line (--store, for the driver
// under node) cannot be opened. As with a folder that cannot hold a save, the game still starts,
// the log says so once, and every save is refused, so nothing pretends to be kept.
#include <memory>

#include "platform/store/memory_store.h"
#include "platform/store/open_or_recover.h"

namespace store {

std::unique_ptr<engine::KeyValueStore> OpenOrRecover(const std::filesystem::path& path, engine::LogSink& log) {
    log.Write(engine::LogGroup::Engine,
              "a save file is not available on this platform: " + path.string() + " is not read, saves are refused");
    auto refusing = std::make_unique<MemoryStore>();
    refusing->FailWrites(true);
    return refusing;
}

std::unique_ptr<engine::KeyValueStore> OpenGiven(const std::filesystem::path& path, engine::LogSink& log, std::string&) {
    return OpenOrRecover(path, log);
}

}  // namespace store
