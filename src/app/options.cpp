/*
 * Turns the command line into an Options record in one pass from left to right, stopping at the
 * first error. ParseResult then carries the error text beside whatever options were read before
 * it. Only --stage and --frames have their values checked here; scene names, languages and paths
 * are passed on as typed. Usage writes the help text and takes its stage range from the same
 * constant as the parser.
 */
#include "app/options.h"

#include <charconv>

#include "game/room/room_facts.h"

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // from_chars skips no spaces and accepts no plus sign, and a number too large for T comes back
    // as an error in `ec`. The end test refuses leftovers: "12x" stops at the x, so it is not read
    // as 12.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the option and moves `i` onto it, so the loop does not read it
        // again as an option. An empty word counts as missing, but one with dashes is taken as it
        // is: "--scene --offline" sets the scene to "--offline".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so an unknown argument later in the line still gives an
            // error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--store") {
            if (!value(o.store)) return r;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--lang") {
            if (!value(o.language)) return r;
        } else if (a == "--script") {
            if (!value(o.script)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--content") {
            if (!value(o.content)) return r;
        } else if (a == "--stage") {
            if (!value(v)) return r;
            int n = 0;
            // The parse is tested first, so the range is judged only on a number that was really
            // read; "0" and "2x" both end here.
            if (!ParseNumber(v, n) || n < 1 || n > game::room::kStageCount) {
                r.error = "--stage takes a stage number from 1 to " + std::to_string(game::room::kStageCount) + ", not \"" + v + "\"";
                return r;
            }
            o.stage = n;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            long n = 0;
            // Zero is accepted; -1 parses as a number and is refused by the range.
            if (!ParseNumber(v, n) || n < 0) {
                r.error = "--frames takes a number of frames, not \"" + v + "\"";
                return r;
            }
            o.frames = n;
        } else {
            r.error = "unknown argument \"" + a + "\"";
            return r;
        }
    }
    // Done after the loop so that the order of the options does not matter: "--stage 2 --scene
    // title" keeps title, and "--stage 2" alone gets room1.
    if (o.stage && o.scene.empty()) o.scene = "room1";
    return r;
}

std::string Usage() {
    const std::string stages = "1 to " + std::to_string(game::room::kStageCount);
    return "usage: roomescape [options]\n"
           "  --store PATH       keep the save in this SQLite file (a file of another kind is refused)\n"
           "  --scene NAME       start in scene NAME (title, gdpr, room1, ending1, ending2)\n"
           "  --stage N          start in the room at stage N (" + stages + ")\n"
           "  --lang CODE        play in this language (en, ja, ko, zh-TW)\n"
           "  --offline          behave as if there were no network\n"
           "  --fullscreen       start in fullscreen (F11 toggles)\n"
           "  --headless         run without a window or sound\n"
           "  --script FILE      run a driver script (in the window, or with --headless)\n"
           "  --frames N         run N frames, then exit\n"
           "  --screenshot FILE  save the last frame (after --frames N or the script) as PNG\n"
           "  --content DIR      load content from DIR\n"
           "  --frame-stats      at exit (with --script: after each play), print the frames presented and the\n"
           "                     most in one second\n"
           "  --help             show this text\n";
}

}  // namespace app
