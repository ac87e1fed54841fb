/*
 * Turns raw fuzz bytes into one input for a part of the game: a scene, a save, a journal, a
 * script, an argument list or a picture. Input the game refuses ends the run quietly, while a
 * broken promise stops the process through __builtin_trap, which the fuzzer records as a crash.
 * The save and picture inputs share one scratch folder that is wiped before use, so two of them
 * must not run at once in one process.
 */
#include "fuzz_inputs.h"

#include <unistd.h>

#include <SDL.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/driver.h"
#include "app/headless_host.h"
#include "app/options.h"
#include "platform/sdl/picture_cache.h"

#include "engine/assets.h"
#include "engine/class_info.h"
#include "engine/engine.h"
#include "engine/scene_library.h"
#include "game/register_classes.h"
#include "game/room/room_facts.h"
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
        // /dev/shm is held in memory on Linux, so the many small writes stay off the disk where it
        // exists. The process id keeps fuzzers running side by side out of each other's files.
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
    // Only a text with no complaints goes on. The name "fuzz" given here is the one LoadSceneNow
    // asks for below.
    if (!scenes.CheckText("fuzz", text, "fuzz.json").empty()) return;

    headless::RecordingAudio audio;
    headless::ScriptedDevice device;
    headless::FixedGlyphs glyphs;
    headless::RecordingLog log(false);
    store::MemoryStore memory;
    // Made last and so destroyed first, while the services it points to still exist.
    engine::Engine e(engine::Services{&audio, &device, &memory, &glyphs, &log}, GameClasses(), scenes, assets);
    e.LoadSceneNow("fuzz");
    for (int i = 0; i < 3; ++i) e.RunFrame(1.0f / 60.0f);
}

namespace {

std::string Text(const std::uint8_t* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Opens `save` (with `journal` beside it, when given) as the game does and saves once.
void OpenStore(const std::string& save, const std::string* journal) {
    const auto& dir = ScratchFolder();
    std::error_code ec;
    // Old files must go first, or a journal from the previous input would sit beside this save.
    // With an error code given, a failed removal does not throw.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    const auto file = dir / "save.db";
    WriteFile(file, save);
    if (journal) WriteFile(dir / "save.db-journal", *journal);

    headless::RecordingLog log(false);
    auto store = store::OpenOrRecover(file, log);
    (void)store->Dump();
    (void)store->Read("flag000");
    std::vector<engine::StoreEntry> entries{{"flag000", 1}, {"gd001", 0}};
    // WriteAll may refuse, and that is no failure: only a reported success is held to the value 1
    // written above.
    if (store->WriteAll(entries) && store->Read("flag000") != 1) __builtin_trap();  // a save that does not read back
    store.reset();
    std::filesystem::remove_all(dir, ec);
}

// A sound save of every key, made once by the store itself.
const std::string& SoundSave() {
    static const std::string bytes = [] {
        const auto dir = ScratchFolder() / "sound";
        std::filesystem::create_directories(dir);
        {
            // The scope around these lines closes the store before its file is read back below, so
            // the bytes are those of a finished save.
            headless::RecordingLog log(false);
            auto store = store::OpenOrRecover(dir / "save.db", log);
            std::vector<engine::StoreEntry> entries;
            for (int i = 0; i < 256; ++i) {
                // "flag", three digits and the closing NUL fill the 8 bytes exactly, which holds
                // while i stays below 1000.
                char key[8];
                std::snprintf(key, sizeof key, "flag%03d", i);
                entries.push_back({key, i % 3 == 0 ? 1 : 0});
            }
            entries.push_back({"gd000", 1});
            entries.push_back({"gd001", 1});
            store->WriteAll(entries);
        }
        std::ifstream in(dir / "save.db", std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        return out.str();
    }();
    return bytes;
}

}  // namespace

void OpenStoreInput(const std::uint8_t* data, std::size_t size) { OpenStore(Text(data, size), nullptr); }

void OpenStoreWithJournalInput(const std::uint8_t* data, std::size_t size) {
    const std::string journal = Text(data, size);
    // SoundSave works in a subfolder of the folder OpenStore empties, so its bytes must be in
    // memory before OpenStore runs, as they are when passed as an argument.
    OpenStore(SoundSave(), &journal);
}

void RunScriptInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Text(data, size);
    std::istringstream words(text);
    std::string w;
    int starts = 0;
    while (words >> w) {
        double v = 0;
        // from_chars reads a leading number and ignores the rest of the word, so "700s" counts as
        // 700 and the input is skipped, while "10s" passes.
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // A number may be a wait in frames or seconds or a soak's events: all of them small.
        if (ec == std::errc() && (v > 600 || v != v)) return;
        // The search also finds "restart", so both words share the limit of 4 and the fifth one
        // skips the input.
        if (w.find("start") != std::string::npos && ++starts > 4) return;
    }
    app::Options options;
    options.headless = true;
    std::string error;
    auto host = app::HeadlessHost::Create(options, error);
    if (!host) __builtin_trap();  // nothing on the command line to refuse
    std::ostringstream out;
    int status = app::RunScriptText(*host, text, "fuzz", out);
    if (status != 0 && out.str().find("fuzz:") == std::string::npos) __builtin_trap();  // a failure must say where
}

void ParseCommandLineInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[i]));
        }
    }
    // What follows the last NUL is one more argument, so "a", NUL, "b" gives two and a trailing
    // NUL gives an empty last one. No bytes at all give no arguments.
    if (size) args.push_back(arg);
    auto result = app::ParseOptions(args);
    if (!result.error.empty()) return;
    const auto& o = result.options;
    if (o.stage && (*o.stage < 1 || *o.stage > game::room::kStageCount || o.scene.empty())) __builtin_trap();
    if (o.frames && *o.frames < 0) __builtin_trap();
    (void)app::Usage();
}

void DecodePictureInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = ScratchFolder() / "content";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir / "art");
    const auto file = dir / "art" / "fuzz.png";
    WriteFile(file, Text(data, size));

    for (auto& decoded : sdl::DecodeAhead({file.string()}).get())
        if (decoded.surface) SDL_FreeSurface(decoded.surface);

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (renderer) {
        engine::Assets assets(dir.string());
        auto picture = assets.Picture("art/fuzz.png");
        headless::RecordingLog log(false);
        {
            // The cache lives in this inner scope so that its textures are gone before the
            // renderer they belong to is destroyed.
            sdl::PictureCache cache(renderer, log);
            cache.Reset(assets);
            SDL_FRect part;
            if (auto* texture = cache.Get(picture, &part)) {
                SDL_Rect whole{0, 0, 64, 64};
                SDL_RenderCopy(renderer, texture, nullptr, &whole);
                // The part is measured in shares of the picture, from 0 to 1, and 1.0001 leaves
                // room for float rounding in the sums.
                if (!(part.w > 0 && part.h > 0 && part.x >= 0 && part.y >= 0 && part.x + part.w <= 1.0001f &&
                      part.y + part.h <= 1.0001f))
                    __builtin_trap();  // the kept part lies inside the picture
            }
        }
        SDL_DestroyRenderer(renderer);
    }
    // The software renderer draws into this surface, so the surface is freed after it.
    if (target) SDL_FreeSurface(target);
    SDL_TLSCleanup();  // the error text SDL keeps for this thread, which is not SDL's own
    std::filesystem::remove_all(dir, ec);
}

}  // namespace fuzz
