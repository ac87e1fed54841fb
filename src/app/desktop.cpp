// The windowed game: the desktop back end, the player's save, and the desktop's timer around
// the runner. With --frames N it runs N fixed 1/60 s frames (so a screenshot after them is the
// same on every machine); otherwise frames follow the clock: while something moves they are
// paced by vsync, or by a timer at the display's rate, never faster than the display; while
// the picture is still the program sleeps until the next event or the next thing due.
#include <SDL.h>

#include <future>
#include <optional>
#include <ostream>

#include "app/clock_run.h"
#include "app/desktop_backend.h"
#include "app/driver.h"
#include "app/run.h"
#include "app/runner.h"
#include "app/sdl_host.h"
#include "platform/linux/save_path.h"
#include "platform/sdl/window.h"

namespace app {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

int RunDesktopScript(const Options& options, std::ostream& err) {
    std::string error;
    auto host = SdlHost::Create(options, error);
    if (!host) {
        err << "roomescape: " << error << "\n";
        return 1;
    }
    const int status = RunScript(*host, options.script, err);
    return status != 0 ? status : SaveScreenshot(*host, options, err);
}

}  // namespace

int RunDesktop(const Options& options, std::ostream& out, std::ostream& err) {
    if (!options.script.empty()) return RunDesktopScript(options, err);

    // The first scene is read and checked while the save, the window and the fonts open, and
    // its pictures decode as soon as its check has named them. The other scenes are checked
    // once the first frame is up.
    std::string error;
    if (!sdl::PrepareEnvironment(error)) {  // before the first thread starts
        err << "roomescape: " << error << "\n";
        return 1;
    }
    std::string checkErrors;
    std::optional<sdl::DecodedAhead> firstPictures;
    auto checked = std::async(std::launch::async, [&] {
        return Game::CheckFirst(options, checkErrors, [&](const engine::Assets& assets) {
            std::vector<std::string> paths;
            for (size_t i = 0; i < assets.PictureCount(); ++i)
                paths.push_back(assets.Resolve(assets.PicturePath(engine::PictureId{static_cast<int>(i)})).string());
            firstPictures = sdl::DecodeAhead(std::move(paths));
        });
    });
    auto backend = DesktopBackend::Open(options, {}, linux_os::DefaultSavePath().string(), error);
    if (!backend) {
        err << "roomescape: " << error << "\n";
        return 1;
    }
    sdl::Desktop& desktop = backend->Desktop();
    auto game = checked.get();
    if (!game) {
        err << checkErrors;
        return 1;
    }
    auto runner = Runner::Open(std::move(game), options, *backend, error);
    if (!runner) {
        err << error;
        return 1;
    }
    // After NewGame, which forgets the pictures of any earlier game.
    if (firstPictures) desktop.Renderer().Pictures().Adopt(std::move(*firstPictures));
    long frames = 0;
    if (options.frames) {
        for (; frames < *options.frames && !runner->QuitRequested(); ++frames) runner->Frame(static_cast<float>(kFrameSeconds));
    } else {
        PresentCount count;
        RunOnTheClock(*runner, desktop.GetWindow(), count);
        if (options.frameStats) count.Print(out, desktop.GetWindow().RefreshPeriod());
    }
    // Flushed at once: whoever waits for the frames hears of them before the teardown.
    if (options.frames) out << "ran " << frames << " frames; scene \"" << runner->Engine().SceneName() << "\"" << std::endl;
    if (const std::string& faults = runner->CheckContent(); !faults.empty()) {
        err << faults;
        return 1;
    }
    if (!options.screenshot.empty()) {
        if (!desktop.Screenshot(runner->Engine(), options.screenshot, error)) {
            err << "roomescape: " << error << "\n";
            return 1;
        }
    }
    runner.reset();  // the game lets go of its services before they close
    return 0;
}

}  // namespace app
