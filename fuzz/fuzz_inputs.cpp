#include "fuzz_inputs.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/assets.h"
#include "engine/class_info.h"
#include "engine/engine.h"
#include "engine/scene_library.h"
#include "game/register_classes.h"
#include "platform/headless/headless_platform.h"
#include "platform/store/memory_store.h"
#include "platform/store/open_or_recover.h"

namespace fuzz {

namespace {

const engine::ClassRegistry& GameClasses() {
    static const engine::ClassRegistry* classes = [] {
        auto* r = new engine::ClassRegistry;
        game::RegisterGameClasses(*r);
        return r;
    }();
    return *classes;
}

// A private folder for this process's save files, emptied before each input.
const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        return base / ("roomescape-fuzz-" + std::to_string(::getpid()));
    }();
    return folder;
}

}  // namespace

void CheckSceneInput(const std::uint8_t* data, std::size_t size, const std::string& contentFolder) {
    engine::Assets assets(contentFolder);
    engine::SceneLibrary scenes(assets, GameClasses());
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!scenes.CheckText("fuzz", text, "fuzz.json").empty()) return;

    headless::RecordingAudio audio;
    headless::ScriptedDevice device;
    headless::FixedGlyphs glyphs;
    headless::RecordingLog log(false);
    store::MemoryStore memory;
    engine::Engine e(engine::Services{&audio, &device, &memory, &glyphs, &log}, GameClasses(), scenes, assets);
    e.LoadSceneNow("fuzz");
    for (int i = 0; i < 3; ++i) e.RunFrame(1.0f / 60.0f);
}

void OpenStoreInput(const std::uint8_t* data, std::size_t size) {
    const auto& dir = ScratchFolder();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    const auto file = dir / "save.db";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    headless::RecordingLog log(false);
    auto store = store::OpenOrRecover(file, log);
    (void)store->Dump();
    (void)store->Read("flag000");
    std::vector<engine::StoreEntry> save{{"flag000", 1}, {"gd001", 0}};
    if (store->WriteAll(save) && store->Read("flag000") != 1) __builtin_trap();  // a save that does not read back
    store.reset();
    std::filesystem::remove_all(dir, ec);
}

}  // namespace fuzz
