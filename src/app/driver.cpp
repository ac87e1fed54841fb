/*
 * Runs a script of commands and checks against a Host, line by line, and stops at the first line
 * that fails. Run splits a line into words; Execute finds the command's row in a table, starts the
 * game if the row needs it and calls the Session method the row points to. Expect does the same
 * over a second table, of checks. Each step returns nothing on success, or a Failure with what was
 * expected and what was found. The started_ and quit_ flags decide what may run next.
 */
#include "app/driver.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include "app/driver_session.h"
#include "app/soak.h"
#include "engine/access_tree.h"
#include "engine/bounded_file.h"
#include "engine/class_info.h"
#include "engine/ui.h"
#include "game/presentation/fade_manager.h"
#include "game/state/flag_manager.h"

namespace app {

namespace driver {

namespace {

// Splits a line at spaces, tabs and carriage returns, so scripts with CRLF line ends work too. On
// an unclosed quote it sets `error` and returns no words; a blank or comment line also gives no
// words but leaves `error` empty.
std::vector<std::string> Tokenize(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            // The text between the quotes becomes one word, with spaces and # kept and no escapes;
            // "" gives an empty word. The quotes themselves are dropped, so later code cannot tell
            // "none" from none.
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "a closing quote";
                return {};
            }
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = line.size();
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

using Needs = Command::Needs;

// The longest wait a script may ask for: a day of game time.
constexpr double kLongestWait = 24 * 60 * 60;

// Words after the name that do not fit the row's count: the row's form, and the line as found.
template <class Row>
Result Shape(const Row& row, size_t words, const Args& a) {
    // The bounds do not count the name itself: for tap, with 1 to 2 words, both `tap PATH` and
    // `tap X Y` fit.
    if (words < row.minWords || words > row.maxWords) return Failure{std::string("\"") + row.form + "\"", Join(a)};
    return std::nullopt;
}

// Works for both tables, as it needs no more than a `name` in the row. The pointer refers into the
// vector passed in, which must outlive it; the two tables are static and do.
template <class Row>
const Row* Find(const std::vector<Row>& rows, const std::string& name) {
    for (const auto& row : rows)
        if (name == row.name) return &row;
    return nullptr;
}

template <class Row>
std::string Names(const std::vector<Row>& rows) {
    std::string s;
    for (const auto& row : rows) s += (s.empty() ? "" : ", ") + std::string(row.name);
    return s;
}

}  // namespace

// Reads a whole word as a number, or gives nothing. Infinity and NaN in strtod's spelling do get
// through, so callers that need a range must refuse them themselves.
std::optional<double> Number(const std::string& s) {
    // strtod, as libc++ 14 (the web build's) has no floating-point from_chars; what from_chars
    // would refuse (a sign "+", spaces, hexadecimal) is refused here too.
    if (s.empty() || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0])) ||
        s.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // The end pointer must reach the end of the word, so 12abc is refused rather than read as 12.
    // errno is cleared before the call because strtod sets it on a range error, as for 1e999, but
    // does not reset it on success.
    if (errno == ERANGE || end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

std::optional<bool> Truth(const std::string& s) {
    if (s == "true" || s == "on" || s == "1" || s == "yes") return true;
    if (s == "false" || s == "off" || s == "0" || s == "no") return false;
    return std::nullopt;
}

// An empty list reads "none", so that a failure report has something to show after "found".
std::string Join(const std::vector<std::string>& words) {
    std::string s;
    for (const auto& w : words) s += (s.empty() ? "" : " ") + w;
    return s.empty() ? "none" : s;
}

std::string Format(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// The one list behind dispatch, the help text and the names offered for an unknown command. A row
// holds the name, the form, the least and most words after the name, whether the game must be
// running, the method and the help line. A new command needs only a row here and its Session
// method.
const std::vector<Command>& Commands() {
    using S = Session;
    static const std::vector<Command> commands = {
        // Setting the stage
        {"store", "store KEY VALUE", 2, 2, Needs::Nothing, &S::Store, "writes a key into the store"},
        {"saves", "saves refused full|not-allowed|other-copy|failed, saves kept", 1, 2, Needs::Nothing, &S::Saves,
         "from now on every save is refused, for that reason, or kept again; headless only"},
        {"network", "network on|off", 1, 1, Needs::Nothing, &S::Network,
         "whether the device reaches the network from now on"},
        {"lang", "lang CODE", 1, 1, Needs::Nothing, &S::Lang, "the device's language from now on"},
        {"clipboard", "clipboard \"TEXT\"|none", 1, 1, Needs::Nothing, &S::Clipboard,
         "what the player's clipboard holds from now on (none: the device has no clipboard)"},
        {"device", "device phone on|off", 2, 2, Needs::Nothing, &S::Device,
         "whether the device is a phone, whose back key brings up the quit dialog"},
        {"start", "start", 0, 0, Needs::Nothing, &S::Start,
         "starts the app (the first command that needs it does too)"},
        {"restart", "restart", 0, 0, Needs::Nothing, &S::Restart,
         "starts the app again on the same store, also after it quit"},
        {"print", "print TEXT", 0, kAnyNumber, Needs::Nothing, &S::Print, "prints a line"},
        {"help", "help", 0, 0, Needs::Nothing, &S::Help, "prints every command and check"},
        // Playing
        {"tap", "tap PATH | tap X Y", 1, 2, Needs::Game, &S::Tap,
         "taps the centre of the object at PATH (active, on the canvas), or the canvas point X Y"},
        {"swipe", "swipe X1 Y1 X2 Y2 [SECONDS]", 4, 5, Needs::Game, &S::Swipe,
         "a finger pressed at X1 Y1, drawn to X2 Y2 over SECONDS (default 0.25) and lifted there"},
        {"press", "press [Class.]Handler", 1, 1, Needs::Game, &S::Press,
         "taps the visible control bound to that handler"},
        {"choose", "choose PATH \"OPTION\"", 2, 2, Needs::Game, &S::Choose,
         "opens the drop-down at PATH, scrolls and taps the option with that text"},
        {"slide", "slide PATH VALUE", 2, 2, Needs::Game, &S::Slide, "presses the slider at PATH where VALUE lies"},
        {"key", "key NAME | key tab to TARGET | key space when TARGET", 1, 3, Needs::Game, &S::Key,
         "a key (escape or back, tab, shift-tab, up, down, left, right, enter, space, h, 0 to 9); Tab until the ring is "
         "on TARGET ([Class.]Handler, an object's path or an open list's option); space once the scanning ring is on it"},
        {"wait", "wait N s | wait N frames | wait until scene NAME [within Ns]", 1, 5, Needs::Game, &S::Wait,
         "lets time pass, or frames until the scene is NAME (at most 30 s unless told)"},
        {"play", "play N s", 1, 2, Needs::Game, &S::Play,
         "lets N seconds pass on the clock as the window's own run does: frames paced to the display, a rest while "
         "nothing moves (the window only)"},
        {"background", "background", 0, 0, Needs::Game, &S::Background,
         "the app goes to the background: no frame runs and the sound pauses until foreground"},
        {"foreground", "foreground", 0, 0, Needs::Game, &S::Foreground, "the app returns from the background"},
        {"ads", "ads fill|video|service on|off | ads delay SECONDS | ads length SECONDS", 2, 2, Needs::Game, &S::Ads,
         "how the house ads answer from now on"},
        // Content authoring
        {"call", "call PATH:Class.Handler", 1, 1, Needs::Game, &S::Call, "calls a handler directly"},
        {"goto", "goto SCENE [INTERVAL]", 1, 2, Needs::Game, &S::Goto, "changes scene through the fade"},
        {"dump", "dump flags|store|controls|access|ads | dump handlers CLASS", 1, 2, Needs::Game, &S::Dump,
         "prints the flags set, the store, the controls on screen, what a screen reader is told, the ad requests or a class's handlers"},
        {"screenshot", "screenshot FILE", 1, 1, Needs::Game, &S::Screenshot, "saves the frame as PNG"},
        {"soak", "soak EVENTS [SEED] [STARTS]", 1, 3, Needs::Game, &S::Soak,
         "a seeded random player that checks the invariants (STARTS: the solver's soak starts)"},
        // Checks
        {"expect", "expect WHAT ...", 1, kAnyNumber, Needs::Game, &S::Expect, "a check; see the checks below"},
    };
    return commands;
}

// Rows as in Commands, but the word counts leave out both "expect" and the check's name, and the
// flag says whether the check may still run after the game quit. Several names share one method,
// such as playing and silent; it receives the whole line, so a[1] tells it which was asked.
const std::vector<Check>& Checks() {
    using S = Session;
    static const std::vector<Check> checks = {
        {"scene", "expect scene NAME", 1, 1, false, &S::ExpectScene, "the current scene is NAME"},
        {"flag", "expect flag N true|false", 2, 2, false, &S::ExpectFlag, "game flag N"},
        {"consent", "expect consent N true|false", 2, 2, false, &S::ExpectFlag, "consent flag N"},
        {"stage", "expect stage N", 1, 1, false, &S::ExpectStrip, "the room strip shows stage N"},
        {"closeup", "expect closeup K|none", 1, 1, false, &S::ExpectStrip, "close-up K is open, or none"},
        {"sounds", "expect sounds A B ...|none", 0, kAnyNumber, false, &S::ExpectSounds,
         "exactly these clips started since the last sounds check"},
        {"playing", "expect playing CLIP", 1, 1, false, &S::ExpectPlaying, "a source plays CLIP now"},
        {"silent", "expect silent CLIP", 1, 1, false, &S::ExpectPlaying, "no source plays CLIP now"},
        {"active", "expect active PATH true|false", 2, 2, false, &S::ExpectActive,
         "the object is active in the hierarchy (false also when absent)"},
        {"drawn", "expect drawn PATH true|false", 2, 2, false, &S::ExpectDrawn, "the image on the object is drawn"},
        {"position", "expect position PATH X Y [Z]", 3, 4, false, &S::ExpectPosition,
         "its local position, to half a unit"},
        {"store", "expect store KEY VALUE|missing", 2, 2, true, &S::ExpectStore, "the store holds VALUE under KEY"},
        {"log", "expect log \"LINE\"", 1, 1, false, &S::ExpectLog, "the log received that exact line"},
        {"opened", "expect opened URL", 1, 1, false, &S::ExpectOpened, "the browser was last asked to open URL"},
        {"overlay", "expect overlay ALPHA|none [TOLERANCE]", 1, 2, false, &S::ExpectOverlay,
         "the topmost GUI drawing has that opacity, or nothing is drawn there"},
        {"visible", "expect visible [Class.]Handler [false]", 1, 2, false, &S::ExpectVisible,
         "a control bound to the handler is (or is not) on screen"},
        {"named", "expect named \"NAME\" [false]", 1, 2, false, &S::ExpectNamed,
         "a control on screen has that name for a screen reader (or none has)"},
        {"focus", "expect focus TARGET|none", 1, 1, false, &S::ExpectFocus,
         "the focus ring is on TARGET ([Class.]Handler, an object's path or an open list's option), or shows nowhere"},
        {"text", "expect text PATH \"TEXT\"", 2, 2, false, &S::ExpectText, "the label at PATH reads TEXT"},
        {"list", "expect list PATH closed | expect list PATH open FIRST", 2, 3, false, &S::ExpectList,
         "the drop-down's list is closed, or open with option FIRST the first wholly in view"},
        {"quit", "expect quit", 0, 0, true, &S::ExpectQuit, "the game asked to quit"},
        {"requests", "expect requests npa|plain", 1, 1, false, &S::ExpectRequests,
         "every banner and interstitial request so far carried \"npa\" = \"1\", or none did"},
    };
    return checks;
}

// ---------------------------------------------------------------------------------- the run

int Session::Run(const std::string& text, const std::string& label) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string error;
        Args words = Tokenize(line, error);
        Result failure;
        if (!error.empty()) {
            failure = Failure{error, "end of line"};
        } else if (!words.empty()) {
            failure = Execute(words);
        }
        if (failure) {
            out_ << label << ":" << number << ": " << line << "\n"
                 << "  expected: " << failure->expected << "\n"
                 << "  found:    " << failure->found << "\n";
            return 1;
        }
        // Looked at after each line that succeeded, since a command can run many frames and the
        // game may quit in one of them. Testing quit_ as well makes the message appear once for
        // each quit, not after every later line.
        if (started_ && host_.QuitRequested() && !quit_) {
            // The app has ended: only a restart, or a look at what it left in the store, follows.
            quit_ = true;
            out_ << label << ":" << number << ": the game quit\n";
        }
    }
    return 0;
}

// Expects at least one word, which Run ensures. The count of words is checked before the game is
// started, so a malformed line costs no start.
Result Session::Execute(const Args& a) {
    const Command* command = Find(Commands(), a[0]);
    if (!command) return Failure{"a command (" + Names(Commands()) + ")", "\"" + a[0] + "\""};
    if (auto f = Shape(*command, a.size() - 1, a)) return f;
    if (command->needs == Needs::Game) {
        if (quit_) {
            // Reading a[1] is in bounds here: the rows of expect and dump both ask for at least
            // one word after the name, and Shape has passed. An unknown check gives null, and so
            // counts as not allowed after a quit.
            const Check* check = command->run == &Session::Expect ? Find(Checks(), a[1]) : nullptr;
            const bool looksBack = (check && check->afterQuit) || (command->run == &Session::Dump && a[1] == "store");
            if (!looksBack)
                return Failure{"restart, expect store, expect quit or dump store after the game quit",
                               "\"" + a[0] + "\""};
        }
        if (auto f = EnsureStarted()) return f;
    }
    return (this->*command->run)(a);
}

// Starts the game on the first command that needs it and does nothing from then on. started_ is
// set only once the host reports success.
Result Session::EnsureStarted() {
    if (started_) return std::nullopt;
    std::string errors;
    if (!host_.Start(errors)) return Failure{"the game to start", errors};
    started_ = true;
    return std::nullopt;
}

// Tests the condition before each frame, so one that already holds passes no time. With 1/60 s
// frames, 30 s gives a limit of 1800: up to 1801 frames run, with a last test after them.
bool Session::FramesUntil(const std::function<bool()>& done, double seconds) {
    long limit = std::lround(seconds / host_.FrameLength());
    for (long i = 0; i <= limit; ++i) {
        if (done()) return true;
        host_.Frame();
    }
    return done();
}

// Press and release are both queued ahead of a single frame, so a tap passes exactly one frame of
// game time.
void Session::TapAt(engine::Vec2 p) {
    E().QueuePointer(engine::PointerPhase::Down, p);
    E().QueuePointer(engine::PointerPhase::Up, p);
    host_.Frame();
}

// Returns null and fills in `failure` when nothing is at the path; callers return that failure as
// their own result.
engine::GameObject* Session::Object(const std::string& path, Result& failure) {
    engine::GameObject* o = E().Find(path);
    if (!o) failure = Failure{"an object at \"" + path + "\"", "nothing in scene \"" + E().SceneName() + "\""};
    return o;
}

// ---------------------------------------------------------------------------------- setting the stage

Result Session::Store(const Args& a) {
    auto v = Number(a[2]);
    // Comparing with the floor refuses fractions: 3 and 3.0 pass, 3.5 does not. NaN is unequal to
    // itself and is refused as well.
    if (!v || *v != std::floor(*v)) return Failure{"an integer value", a[2]};
    engine::StoreEntry entry{a[1], static_cast<std::int32_t>(*v)};
    if (!host_.Store().WriteAll(std::span(&entry, 1))) return Failure{"the store to take the write", "a refusal"};
    return std::nullopt;
}

Result Session::Saves(const Args& a) {
    // Stays empty for `saves kept`, and an empty reason is what tells the host to keep saves
    // again.
    std::optional<engine::SaveFailure> why;
    if (a[1] == "refused" && a.size() == 3) {
        static const std::pair<const char*, engine::SaveFailure> reasons[] = {
            {"full", engine::SaveFailure::Full}, {"not-allowed", engine::SaveFailure::NotAllowed},
            {"other-copy", engine::SaveFailure::OtherCopy}, {"failed", engine::SaveFailure::Failed}};
        for (const auto& [name, failure] : reasons)
            if (a[2] == name) why = failure;
        if (!why) return Failure{"full, not-allowed, other-copy or failed", a[2]};
    } else if (a[1] != "kept" || a.size() != 2) {
        return Failure{"refused REASON or kept", Join(std::vector<std::string>(a.begin() + 1, a.end()))};
    }
    std::string error;
    if (!host_.RefuseSaves(why, error)) return Failure{"a store the driver may break", error};
    return std::nullopt;
}

Result Session::Network(const Args& a) {
    auto on = Truth(a[1]);
    if (!on) return Failure{"on or off", a[1]};
    host_.SetNetwork(*on);
    return std::nullopt;
}

Result Session::Lang(const Args& a) {
    host_.SetLanguage(engine::ParseLanguage(a[1]));
    return std::nullopt;
}

Result Session::Clipboard(const Args& a) {
    // No value means the device has no clipboard, while "" sets a clipboard with empty text. The
    // text none itself cannot be set, as quoting it makes no difference here.
    std::optional<std::string> text;
    if (a[1] != "none") text = a[1];
    std::string error;
    if (!host_.SetClipboard(text, error)) return Failure{"a clipboard the driver may set", error};
    return std::nullopt;
}

Result Session::Device(const Args& a) {
    if (a[1] != "phone") return Failure{"phone", a[1]};
    auto on = Truth(a[2]);
    if (!on) return Failure{"on or off", a[2]};
    std::string error;
    if (!host_.SetPhone(*on, error)) return Failure{"the device to be " + std::string(*on ? "a phone" : "no phone"), error};
    return std::nullopt;
}

Result Session::Start(const Args&) { return EnsureStarted(); }

Result Session::Restart(const Args&) {
    // Both flags must be cleared first: with started_ still true EnsureStarted would return at
    // once, and with quit_ still true Execute would go on refusing the commands that need the
    // game.
    started_ = false;
    quit_ = false;
    return EnsureStarted();
}

Result Session::Print(const Args& a) {
    std::vector<std::string> rest(a.begin() + 1, a.end());
    // The empty case is handled here because Join would turn it into "none"; a bare print gives an
    // empty line. Unquoted words come out one space apart, however they were spaced in the script.
    out_ << (rest.empty() ? "" : Join(rest)) << "\n";
    return std::nullopt;
}

Result Session::Help(const Args&) {
    out_ << "commands:\n";
    for (const auto& c : Commands()) out_ << "  " << c.form << "\n      " << c.help << "\n";
    out_ << "checks:\n";
    for (const auto& c : Checks()) out_ << "  " << c.form << "\n      " << c.help << "\n";
    return std::nullopt;
}

// ---------------------------------------------------------------------------------- playing

Result Session::Tap(const Args& a) {
    // The size includes the command's name, so 3 means two words, a point; one word is an object's
    // path.
    if (a.size() == 3) return TapPoint(a[1], a[2]);
    Result f;
    engine::GameObject* o = Object(a[1], f);
    if (!o) return f;
    if (!o->ActiveInHierarchy()) return Failure{"\"" + a[1] + "\" active", "inactive"};
    // Where the engine shows it: inside the canvas and every clip above it, as a player sees it.
    engine::Rect r = E().VisiblePartOf(*o);
    // The tap goes to the middle of the part that shows, not of the whole object: if only x 0 to
    // 40 of a wide picture is visible, it lands at x 20. An object with no visible part has no
    // such point, so the step fails.
    if (r.w <= 0 || r.h <= 0) return Failure{"\"" + a[1] + "\" on screen", "outside the canvas or clipped away"};
    TapAt({r.x + r.w / 2, r.y + r.h / 2});
    return std::nullopt;
}

// tap X Y: a finger at a point of the canvas, whatever lies there (or nothing).
Result Session::TapPoint(const std::string& xWord, const std::string& yWord) {
    auto x = Number(xWord), y = Number(yWord);
    if (!x || !y) return Failure{"a point X Y in canvas units", xWord + " " + yWord};
    // Written as a negated range so that NaN, which Number lets through and which fails every
    // comparison, is refused too. The edges themselves count as on the canvas.
    if (!(*x >= 0 && *x <= engine::kCanvasWidth && *y >= 0 && *y <= engine::kCanvasHeight))
        return Failure{"a point on the canvas (0-" + Format(engine::kCanvasWidth) + ", 0-" + Format(engine::kCanvasHeight) + ")",
                       xWord + " " + yWord};
    TapAt({static_cast<float>(*x), static_cast<float>(*y)});
    return std::nullopt;
}

// swipe X1 Y1 X2 Y2 [SECONDS]: a finger drawn across the canvas, one move a frame.
Result Session::Swipe(const Args& a) {
    // The slots are X1, Y1, X2, Y2 and SECONDS; the last keeps its 0.25 when the script gives only
    // four words. Word i of the line goes to slot i - 1.
    double v[5] = {0, 0, 0, 0, 0.25};
    for (size_t i = 1; i < a.size(); ++i) {
        auto n = Number(a[i]);
        if (!n) return Failure{"a number", a[i]};
        v[i - 1] = *n;
    }
    for (int i = 0; i < 4; ++i) {
        // Odd slots hold a y and are held against the height, even ones an x against the width.
        const double limit = i % 2 ? engine::kCanvasHeight : engine::kCanvasWidth;
        if (!(v[i] >= 0 && v[i] <= limit)) return Failure{"points on the canvas", a[static_cast<size_t>(i) + 1]};
    }
    if (!(v[4] > 0 && v[4] <= 10)) return Failure{"a duration of more than 0 and at most 10 s", a.size() > 5 ? a[5] : ""};
    // A duration shorter than half a frame would round to no move at all, hence at least one. With
    // 1/60 s frames the default 0.25 s gives 15 moves; the press and the release take a frame each
    // besides, 17 in all.
    const long frames = std::max(1L, std::lround(v[4] / host_.FrameLength()));
    auto at = [&](double t) {
        return engine::Vec2{static_cast<float>(v[0] + (v[2] - v[0]) * t), static_cast<float>(v[1] + (v[3] - v[1]) * t)};
    };
    E().QueuePointer(engine::PointerPhase::Down, at(0));
    host_.Frame();
    for (long i = 1; i <= frames; ++i) {
        // The fraction runs from 1/frames up to exactly 1, so the finger has already reached the
        // end point a frame before it is lifted there.
        E().QueuePointer(engine::PointerPhase::Move, at(static_cast<double>(i) / static_cast<double>(frames)));
        host_.Frame();
    }
    E().QueuePointer(engine::PointerPhase::Up, at(1));
    host_.Frame();
    return std::nullopt;
}

// press [Class.]Handler: tap the visible control bound to that handler.
Result Session::Press(const Args& a) {
    // Without a dot the class stays empty and a handler of that name matches in any class. The
    // control is tapped at its centre through the pointer, where `call` invokes the handler
    // itself.
    std::string cls, handler = a[1];
    if (auto dot = a[1].find('.'); dot != std::string::npos) {
        cls = a[1].substr(0, dot);
        handler = a[1].substr(dot + 1);
    }
    std::vector<std::string> onScreen;
    for (const auto& vc : E().VisibleControls()) {
        auto* button = dynamic_cast<engine::Button*>(vc.control);
        // Only buttons are searched: other visible controls are passed over, and they do not show
        // up in the failure's list either.
        if (!button) continue;
        for (const auto& b : button->onClick) {
            if (b.handlerName == handler && (cls.empty() || b.className == cls)) {
                TapAt({vc.rect.x + vc.rect.w / 2, vc.rect.y + vc.rect.h / 2});
                return std::nullopt;
            }
            onScreen.push_back(b.className + "." + b.handlerName);
        }
    }
    // Several buttons can be bound to one handler; sorting first puts equal names side by side,
    // which std::unique needs to drop the repeats.
    std::sort(onScreen.begin(), onScreen.end());
    onScreen.erase(std::unique(onScreen.begin(), onScreen.end()), onScreen.end());
    return Failure{"a visible control bound to " + a[1], "only " + Join(onScreen)};
}

// choose PATH TEXT: open the drop-down at PATH and tap the option whose text is TEXT (leading and
// trailing spaces ignored), scrolling the list as a player would.
Result Session::Choose(const Args& a) {
    Result f;
    engine::GameObject* o = Object(a[1], f);
    if (!o) return f;
    auto* dropdown = o->GetComponent<engine::Dropdown>();
    if (!dropdown) return Failure{"a drop-down at " + a[1], "an object without one"};
    // Text of spaces alone trims to nothing without a special case: the first erase removes it
    // all, and in the second npos + 1 wraps round to 0.
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    const auto& options = dropdown->Options();
    int index = -1;
    // There is no break, so among options with the same trimmed text the last one is chosen.
    for (size_t i = 0; i < options.size(); ++i)
        if (trim(options[i].text) == trim(a[2])) index = static_cast<int>(i);
    if (index < 0) return Failure{"an option \"" + a[2] + "\"", std::to_string(options.size()) + " options without it"};

    engine::Rect r = E().VisiblePartOf(*o);
    TapAt({r.x + r.w / 2, r.y + r.h / 2});
    if (!dropdown->IsOpen()) return Failure{"the list of " + a[1] + " open after a tap", "closed"};
    // Scrolls one notch a frame until the option is in view. For option 7 with 5 items showing,
    // that is once the first visible one is between 3 and 7. The count of 1000 ends the loop if
    // the list never gets there.
    for (int guard = 0; guard < 1000 && (index < dropdown->FirstVisible() || index >= dropdown->FirstVisible() + dropdown->visibleItems); ++guard) {
        E().QueueScroll(index < dropdown->FirstVisible() ? -1.0f : 1.0f);
        host_.Frame();
    }
    // ItemRect is given the row within the view, not the option's index: option 7 with option 3 at
    // the top is row 4.
    engine::Rect item = dropdown->ItemRect(index - dropdown->FirstVisible());
    TapAt({item.x + item.w / 2, item.y + item.h / 2});
    // Reading the value back catches a tap that picked another option or none.
    if (dropdown->Value() != index) return Failure{"option " + std::to_string(index) + " picked", std::to_string(dropdown->Value())};
    return std::nullopt;
}

// slide PATH VALUE: press the slider where that value lies.
Result Session::Slide(const Args& a) {
    Result f;
    engine::GameObject* o = Object(a[1], f);
    if (!o) return f;
    auto* slider = o->GetComponent<engine::Slider>();
    auto v = Number(a[2]);
    if (!slider) return Failure{"a slider at " + a[1], "an object without one"};
    if (!v) return Failure{"a value", a[2]};
    engine::Rect r = o->WorldRect();
    // The value's place along the slider as a fraction: on a range of 0 to 10, 2.5 gives 0.25, a
    // quarter of the width from the left. The clamp below puts values outside the range at the
    // nearer end.
    float t = (static_cast<float>(*v) - slider->minValue) / (slider->maxValue - slider->minValue);
    engine::Vec2 p{r.x + std::clamp(t, 0.0f, 1.0f) * r.w, r.y + r.h / 2};
    E().QueuePointer(engine::PointerPhase::Down, p);
    E().QueuePointer(engine::PointerPhase::Up, p);
    host_.Frame();
    return std::nullopt;
}

// wait N s | wait N frames | wait until scene NAME [within N s]
Result Session::Wait(const Args& a) {
    // Six words, counting the command, are the form with `within`, and four the one without. The
    // time must be one word, 10s or 10, since `within 10 s` would exceed the row's word limit.
    if (a.size() >= 4 && a[1] == "until" && a[2] == "scene") {
        double limit = 30;
        if (a.size() == 6 && a[4] == "within") {
            std::string t = a[5];
            if (!t.empty() && t.back() == 's') t.pop_back();
            auto v = Number(t);
            if (!v || !(*v >= 0 && *v <= kLongestWait)) return Failure{"a time of 0 to " + Format(kLongestWait) + " s", a[5]};
            limit = *v;
        } else if (a.size() != 4) {
            return Failure{"\"wait until scene NAME [within Ns]\"", Join(a)};
        }
        if (!FramesUntil([&] { return E().SceneName() == a[3]; }, limit))
            return Failure{"scene \"" + a[3] + "\" within " + Format(limit) + " s", "\"" + E().SceneName() + "\""};
        return std::nullopt;
    }
    std::string amount = a.size() > 1 ? a[1] : "";
    std::string unit = a.size() > 2 ? a[2] : "";
    // Splits a joined amount such as 2s into 2 and s. A bare `wait 2` is left without a unit and
    // is refused further down, as it could mean seconds or frames.
    if (unit.empty() && !amount.empty() && amount.back() == 's') {
        unit = "s";
        amount.pop_back();
    }
    auto v = Number(amount);
    if (!v || !std::isfinite(*v) || *v < 0 || a.size() > 3) return Failure{"\"wait N s\", \"wait N frames\" or \"wait until scene NAME\"", Join(a)};
    double seconds = 0;
    if (unit == "s" || unit == "seconds" || unit == "second") {
        seconds = *v;
    } else if (unit == "frames" || unit == "frame") {
        // Frames are turned into seconds so that one limit covers both units; dividing by the same
        // frame length below gives the count back.
        seconds = *v * host_.FrameLength();
    } else {
        return Failure{"a unit (s or frames)", unit.empty() ? "none" : unit};
    }
    // Refused rather than rounded: a count past the limit would overflow and pass no time at all.
    if (seconds > kLongestWait) return Failure{"a wait of at most " + Format(kLongestWait) + " s of game time", Join(a)};
    // Rounds to the nearest frame: with 1/60 s frames, 0.1 s passes 6, and anything under half a
    // frame passes none.
    Frames(std::lround(seconds / host_.FrameLength()));
    return std::nullopt;
}

// play N s: real time on the window's clock.
Result Session::Play(const Args& a) {
    std::string amount = a[1];
    // With three words the last must be s; with two the amount must end in s, which is cut off on
    // the next line. A number without a unit is refused either way.
    if (a.size() == 3 ? a[2] != "s" : (amount.empty() || amount.back() != 's')) return Failure{"\"play N s\"", Join(a)};
    if (a.size() == 2) amount.pop_back();
    auto v = Number(amount);
    if (!v || !(*v >= 0 && *v <= kLongestWait)) return Failure{"a time of 0 to " + Format(kLongestWait) + " s", Join(a)};
    std::string error;
    // The host may have no clock to play on; its reason then becomes the "found" part of the
    // failure.
    if (!host_.PlayOnTheClock(*v, error)) return Failure{"a back end with a clock", error};
    return std::nullopt;
}

Result Session::Background(const Args&) {
    host_.SetBackground(true);
    return std::nullopt;
}

Result Session::Foreground(const Args&) {
    host_.SetBackground(false);
    return std::nullopt;
}

// ads fill|video|service on|off, ads delay SECONDS: how the house ads answer from now on.
Result Session::Ads(const Args& a) {
    auto* house = HouseAds();
    if (!house) return Failure{"the house ads", "other ad networks"};
    // A reference into the house ads, so what is set here stays in force until another command
    // changes it.
    auto& settings = house->Settings();
    if (a[1] == "delay" || a[1] == "length") {
        auto v = Number(a[2]);
        if (!v || !(*v >= 0 && *v <= kLongestWait)) return Failure{"a time in seconds", a[2]};
        (a[1] == "delay" ? settings.loadDelay : settings.videoLength) = static_cast<float>(*v);
        return std::nullopt;
    }
    // Delay and length took a number and have returned by now; what remains takes a truth word. It
    // is read before the name is looked at, so a line wrong in both is reported for the truth
    // word.
    auto on = Truth(a[2]);
    if (!on) return Failure{"on or off", a[2]};
    if (a[1] == "fill") {
        settings.fill = *on;
    } else if (a[1] == "video") {
        settings.videoFill = *on;
    } else if (a[1] == "service") {
        settings.serviceFill = *on;
    } else {
        return Failure{"fill, video, service, delay or length", a[1]};
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------- content authoring

// call PATH:Class.Handler: call a handler directly, as a content author would.
Result Session::Call(const Args& a) {
    // Both marks are searched from the end, so the path may itself contain colons or dots.
    // Canvas/Door:Lock.OnOpen gives the path Canvas/Door, the class Lock and the handler OnOpen. A
    // dot before the colon belongs to the path, which leaves no handler, and the word is refused.
    auto colon = a[1].rfind(':');
    auto dot = a[1].rfind('.');
    if (colon == std::string::npos || dot == std::string::npos || dot < colon) return Failure{"PATH:Class.Handler", a[1]};
    std::string path = a[1].substr(0, colon), cls = a[1].substr(colon + 1, dot - colon - 1), handler = a[1].substr(dot + 1);
    Result f;
    engine::GameObject* o = Object(path, f);
    if (!o) return f;
    for (const auto& c : o->Components()) {
        // The first live component of that class is the one used. Unlike a tap, this does not ask
        // whether the object is active or on screen.
        if (c->IsDestroyed() || !c->Class() || c->Class()->Name() != cls) continue;
        const engine::Handler* h = c->Class()->FindHandler(handler);
        if (!h) return Failure{"a handler of " + cls + " named " + handler, Join(c->Class()->HandlerNames())};
        (*h)(*c);
        return std::nullopt;
    }
    return Failure{"a " + cls + " on " + path, "none"};
}


// Jumps through the fade, as the game itself changes scenes.
Result Session::Goto(const Args& a) {
    // A missing interval counts as 0, which cannot fail the next test, so a[2] is read there only
    // when it exists.
    auto interval = a.size() > 2 ? Number(a[2]) : std::optional<double>(0);
    if (!interval || *interval < 0) return Failure{"an interval in seconds", a[2]};
    if (!E().Scenes().IsReady(a[1])) return Failure{"a scene name", a[1]};
    auto* fade = game::FadeManager::Instance();
    if (!fade) return Failure{"a FadeManager", "none"};
    // Runs no frame itself: the scene changes in the frames that follow, so a script needs a `wait
    // until scene` before it checks anything there.
    fade->LoadLevel(a[1], static_cast<float>(*interval));
    return std::nullopt;
}

Result Session::Screenshot(const Args& a) {
    std::string error;
    if (!host_.Screenshot(a[1], error)) return Failure{"a screenshot in " + a[1], error};
    return std::nullopt;
}

Result Session::Dump(const Args& a) {
    std::string what = a.size() > 1 ? a[1] : "";
    if (what == "flags") {
        // Without a FlagManager nothing is printed and the step still succeeds.
        if (auto* m = game::FlagManager::Instance()) {
            out_ << "flags set:";
            for (size_t i = 0; i < m->flags.size(); ++i)
                if (m->flags[i]) out_ << " " << i;
            out_ << "\n";
        }
    } else if (what == "store") {
        // Reads the host's store and not the engine, which is why Execute lets this one dump run
        // after the game has quit.
        for (const auto& entry : host_.Store().Dump()) out_ << entry.key << " = " << entry.value << "\n";
    } else if (what == "controls") {
        for (const auto& vc : E().VisibleControls()) {
            out_ << vc.control->gameObject().Path();
            if (auto* b = dynamic_cast<engine::Button*>(vc.control))
                for (const auto& bind : b->onClick) out_ << " " << bind.className << "." << bind.handlerName;
            // Where a finger finds it, in the canvas units `tap X Y` takes.
            out_ << " at " << Format(std::round(vc.rect.x)) << " " << Format(std::round(vc.rect.y)) << " size "
                 << Format(std::round(vc.rect.w)) << " " << Format(std::round(vc.rect.h)) << "\n";
        }
    } else if (what == "access") {
        // What a screen reader is told: the controls by role and name, then the texts shown.
        const engine::AccessTree tree = engine::BuildAccessTree(E());
        // Indexed by the numeric value of a node's role, so the words must stay in the order of
        // the engine's role enumeration, and a new role needs a new entry.
        static const char* roles[] = {"button", "slider", "combobox", "option"};
        for (const auto& n : tree.nodes)
            out_ << roles[static_cast<int>(n.role)] << " \"" << n.name << "\"" << (n.focused ? " focused" : "") << "\n";
        for (const auto& t : tree.texts) out_ << "text \"" << t << "\"\n";
    } else if (what == "ads") {
        // With other ad networks this prints nothing and succeeds, where the `ads` command fails.
        if (auto* house = HouseAds()) {
            for (const auto& r : house->Records()) {
                out_ << r.network << " " << r.call << " " << r.unit;
                for (const auto& [k, v] : r.extras) out_ << " " << k << "=" << v;
                out_ << "\n";
            }
        }
    } else if (what == "handlers" && a.size() == 3) {
        const auto* cls = E().Classes().Find(a[2]);
        if (!cls) return Failure{"a class name", a[2]};
        out_ << a[2] << ": " << Join(cls->HandlerNames()) << "\n";
    } else {
        return Failure{"\"dump flags|store|controls|access|ads|handlers CLASS\"", Join(a)};
    }
    return std::nullopt;
}


Result Session::Soak(const Args& a) {
    long events = 0;
    // A fixed default, so a soak without a seed starts from the same one on every run.
    std::uint64_t seed = 1;
    // Takes a word only if all of it is a whole number that fits the variable: 10x, 1.5 and an
    // overflowing count are refused. The seed is unsigned, so -1 fails for it here, while a
    // negative event count is caught by the test below.
    auto whole = [](const std::string& s, auto& v) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && end == s.data() + s.size();
    };
    if (!whole(a[1], events) || events < 0 || (a.size() > 2 && !whole(a[2], seed)))
        return Failure{"soak EVENTS [SEED] [STARTS] with whole numbers", Join(a)};
    SoakStarts starts;
    std::string error;
    if (a.size() > 3 && !ReadSoakStarts(a[3], starts, error)) return Failure{"the solver's soak starts", error};
    // RunSoak answers with an empty text when every invariant held, and otherwise with what broke.
    // The null pointer stands for no starts given.
    std::string broken = RunSoak(host_, events, seed, out_, a.size() > 3 ? &starts : nullptr);
    if (!broken.empty()) return Failure{"every invariant to hold", broken};
    return std::nullopt;
}

// ---------------------------------------------------------------------------------- checks

Result Session::Expect(const Args& a) {
    // The row of expect asks for at least one word, so a[1] exists. Two words, expect and the
    // check's name, are left out of the count compared with the check's own row.
    const Check* check = Find(Checks(), a[1]);
    if (!check) return Failure{Names(Checks()), "\"" + a[1] + "\""};
    if (auto f = Shape(*check, a.size() - 2, a)) return f;
    return (this->*check->run)(a);
}

}  // namespace driver

// The Session lasts for this call alone, so its started and quit flags do not pass from one script
// to the next; the host is the caller's and outlives it.
int RunScriptText(Host& host, const std::string& text, const std::string& label, std::ostream& out) {
    return driver::Session(host, out).Run(text, label);
}

int RunScript(Host& host, const std::string& path, std::ostream& out) {
    // The longest walkthrough is a few dozen KB.
    constexpr std::size_t kScriptLimit = 4u << 20;
    std::string text, why;
    // A script that cannot be read returns 2, which sets it apart from the 1 of a failed step. The
    // limit of 4u << 20 is 4194304 bytes.
    if (!engine::ReadBoundedFile(path, kScriptLimit, text, why)) {
        out << path << ": cannot read the script (a regular file of at most " << engine::DescribeBytes(kScriptLimit) << "): " << why << "\n";
        return 2;
    }
    return RunScriptText(host, text, path, out);
}

}  // namespace app
