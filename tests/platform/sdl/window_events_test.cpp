// The desktop's window events as the game sees them: out of sight is the background, a window
// that only lost the focus is not.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/class_info.h"
#include "engine/engine.h"
#include "engine/scene_library.h"
#include "platform/sdl/desktop.h"
#include "platform/store/memory_store.h"
#include "sdl_test_files.h"

namespace {

// Feeds made-up window events to a real desktop and engine and reads the paused state after each
// one. The window itself is never minimised or hidden here; only the events say so.
TEST(WindowEvents, OnlyAWindowOutOfSightPutsTheGameInTheBackground) {
    std::string error;
    auto desktop = sdl::Desktop::Open({}, error);
    ASSERT_TRUE(desktop) << error;
    sdltest::ContentFolder content("events");
    content.Write("scenes/splash.json", R"({"scene": "splash", "objects": []})");
    engine::Assets assets(content.Root());
    engine::ClassRegistry classes;
    engine::SceneLibrary scenes(assets, classes);
    ASSERT_TRUE(scenes.Check("splash").empty());
    store::MemoryStore store;
    desktop->NewGame(assets);
    engine::Engine e(desktop->Services(&store), classes, scenes, assets);
    e.LoadSceneNow("splash");

    // The events carry this id so that they name the desktop's own window.
    const Uint32 window = SDL_GetWindowID(desktop->GetWindow().Handle());
    // Empties the queue, pushes one event, pumps it and returns whether the engine is paused. No
    // frame runs in between, so the pause must take effect during the pump itself.
    auto after = [&](SDL_WindowEventID what) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // only ours, not the window system's
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = window;
        ev.window.event = static_cast<Uint8>(what);
        SDL_PushEvent(&ev);
        desktop->PumpEvents(e);
        return e.Paused();
    };
    struct Step {
        SDL_WindowEventID event;
        bool paused;
        const char* why;
    };
    // The steps share one engine and build on each other, so their order matters. Hidden and
    // minimised are two separate reasons to pause: after both have been reported, SHOWN lifts only
    // the first, and the game resumes only once RESTORED lifts the second.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false, "another window took the focus: the game stays in view"},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, "and nothing happens when it comes back"},
        {SDL_WINDOWEVENT_MINIMIZED, true, "minimised"},
        {SDL_WINDOWEVENT_RESTORED, false, "restored"},
        {SDL_WINDOWEVENT_HIDDEN, true, "hidden"},
        {SDL_WINDOWEVENT_MINIMIZED, true, "hidden and minimised"},
        {SDL_WINDOWEVENT_SHOWN, true, "shown but still minimised"},
        {SDL_WINDOWEVENT_RESTORED, false, "in sight again"},
    };
    for (const auto& s : steps) EXPECT_EQ(after(s.event), s.paused) << s.why;
}

}  // namespace
