// The saves of the driver under node: --store names a text file (TextFileStore); with none the
// save is in memory, as the desktop driver's is.
#include <memory>

#include "platform/store/open_or_recover.h"
#include "platform/web/text_file_store.h"

namespace store {

namespace {

void Say(engine::LogSink& log, const std::string& line) { log.Write(engine::LogGroup::Engine, line); }

}  // namespace

// The driver under node names its save with --store: that file or nothing.
std::unique_ptr<engine::KeyValueStore> OpenGiven(const std::filesystem::path& path, engine::LogSink& log, std::string& refusal) {
    (void)log;
    std::string error;
    if (auto s = TextFileStore::Open(path, error)) return s;
    refusal = "--store " + path.string() + ": not a save of this game (" + error + "); it was left as it was";
    return nullptr;
}

// This build has no save path of its own; a path handed here is kept as --store's would be, and
// where that cannot be, the game plays on with saves refused.
std::unique_ptr<engine::KeyValueStore> OpenOrRecover(const std::filesystem::path& path, engine::LogSink& log) {
    std::string error;
    if (auto s = TextFileStore::Open(path, error)) return s;
    Say(log, "saving is off: " + path.string() + ": " + error + "; saves are refused");
    struct Refusing : engine::KeyValueStore {
        std::optional<std::int32_t> Read(std::string_view) override { return std::nullopt; }
        bool WriteAll(std::span<const engine::StoreEntry>) override { return false; }
        std::vector<engine::StoreEntry> Dump() override { return {}; }
        engine::SaveFailure LastFailure() const override { return engine::SaveFailure::NotAllowed; }
    };
    return std::make_unique<Refusing>();
}

}  // namespace store
