/*
 * Turns the command line into one run of the game and its exit status. Run parses the arguments,
 * settles the content folder, then hands over to the headless path here or to the desktop one. The
 * headless path plays either a script or a number of frames, and takes the screenshot last so that
 * it shows the final frame.
 */
#include "app/run.h"

#include <ostream>

#include "app/content_search.h"
#include "app/driver.h"
#include "app/headless_host.h"

#ifndef ROOMESCAPE_CONTENT_DIR
#define ROOMESCAPE_CONTENT_DIR "content"
#endif

namespace app {

int SaveScreenshot(Host& host, const Options& options, std::ostream& err) {
    if (options.screenshot.empty()) return 0;
    std::string error;
    if (!host.Screenshot(options.screenshot, error)) {
        err << "roomescape: --screenshot " << options.screenshot << ": " << error << "\n";
        return 1;
    }
    return 0;
}

namespace {

// A script wins over a frame count when both are given. Without a script, `options.frames` must
// hold a value, because the loop reads it unchecked; Run turns such options away with status 2
// first.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    auto host = HeadlessHost::Create(options, error);
    if (!host) {
        err << "roomescape: " << error << "\n";
        return 1;
    }
    if (!options.script.empty()) {
        const int status = RunScript(*host, options.script, err);
        // A failed script keeps its own status and saves no picture.
        return status != 0 ? status : SaveScreenshot(*host, options, err);
    }

    if (!host->Start(error)) {
        err << error;
        return 1;
    }
    for (long i = 0; i < *options.frames && !host->QuitRequested(); ++i) host->Frame();
    out << "ran " << *options.frames << " frames; scene \"" << host->Running()->Engine().SceneName() << "\"" << std::endl;
    return SaveScreenshot(*host, options, err);
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        err << "roomescape: " << parsed.error << "\n" << Usage();
        return 2;
    }
    Options options = parsed.options;
    const ContentSearch content = FindContent(options.content, ProgramPath(), ROOMESCAPE_CONTENT_DIR);
    // Help comes after the search so that it can name the folder found; it exits 0 even when there
    // is none.
    if (options.help) {
        out << Usage() << "\ncontent: " << (content.folder.empty() ? NotFound(content) : content.folder) << "\n";
        return 0;
    }
    if (content.folder.empty()) {
        err << "roomescape: " << NotFound(content) << "\n";
        return 1;
    }
    options.content = content.folder;
    if (options.headless) {
        if (options.script.empty() && !options.frames) {
            err << "roomescape: --headless needs --script FILE or --frames N\n" << Usage();
            return 2;
        }
        return RunHeadless(options, out, err);
    }
    return RunDesktop(options, out, err);
}

}  // namespace app
