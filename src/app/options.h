// The command line of roomescape. Parsing never exits: it returns the options or says what was
// wrong, and main() prints the usage and exits 2.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string store;       // save file; empty: the default place (desktop) or memory (headless)
    std::string scene;       // start in this scene instead of the splash
    std::optional<int> stage;
    std::string language;    // overrides the system language
    bool offline = false;
    bool headless = false;
    std::string script;      // driver script to run
    std::optional<long> frames;  // run this many frames, then exit
    std::string screenshot;  // save the last frame as PNG
    bool fullscreen = false;
    bool frameStats = false;  // at exit, say how many frames were presented and how fast
    std::string content;     // content folder; empty: the one the build assembled
    // The content folder only names pictures and sounds (the browser fetches them by address),
    // so their files are not judged when the scenes are checked.
    bool contentNamesMediaOnly = false;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty on success
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
