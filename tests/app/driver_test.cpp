// The script language: each line names a command of the table and fits its words, or the run
// stops at that line and says what it expected; what may follow a quit is the table's to say.
#include <gtest/gtest.h>

#include <sstream>

#include "app/driver.h"
#include "app/headless_host.h"

namespace {

// The host travels with the result, so a test can still look at the store and at the running game
// after the script has ended.
struct Outcome {
    int status;
    std::string out;
    std::unique_ptr<app::HeadlessHost> host;
};

// Runs a script on a fresh headless host, so nothing in the host carries over between cases. The
// name "t.play" is what the messages put before the line number, as in "t.play:2:" for a fault in
// the second line.
Outcome Play(const std::string& script) {
    app::Options options;
    options.headless = true;
    std::string error;
    auto host = app::HeadlessHost::Create(options, error);
    std::ostringstream out;
    int status = app::RunScriptText(*host, script, "t.play", out);
    return {status, out.str(), std::move(host)};
}

// Rows without a start show that a line's words are checked before a running game is needed: a
// lone tap is answered with its form, not with a complaint that nothing runs. Rows that need the
// game begin with start, so their fault is in the second line.
TEST(Driver, ALineThatDoesNotFitStopsTheRunThere) {
    // The odd numbers aim at range checks. A nan compares false with both bounds, so asking
    // whether it is too small or too large would let it by; 1e19 is beyond a signed 64-bit count,
    // whose largest value is about 9.2e18. The limit of 86400 s is one day.
    struct Case {
        const char* script;
        const char* said;  // part of what the run printed
        const char* why;
    } cases[] = {
        {"jump 3", "t.play:1: jump 3\n  expected: a command (store, saves, network,", "an unknown command lists the commands"},
        {"tap", "expected: \"tap PATH | tap X Y\"\n  found:    tap", "too few words: the command's form"},
        {"start\ntap 540 2000", "expected: a point on the canvas", "a finger cannot land below the canvas"},
        {"start\ntap 540 nan", "expected: a point on the canvas", "nor at no point at all"},
        {"start\ntap left 10", "expected: a point X Y in canvas units", "a point is two numbers"},
        {"key escape twice", "expected: \"key NAME\"", "too many words"},
        {"key f5", "expected: a key (escape, back, tab", "a key the game does not know lists those it does"},
        {"key enter to Moves.STAGE002", "expected: \"key NAME\", \"key tab|shift-tab to TARGET\"", "only Tab goes to a target"},
        {"start\nkey space when Moves.STAGE002", "expected: scanning on", "waiting for the scan needs scanning"},
        {"start\nkey tab to Moves.NoSuchHandler", "expected: the ring on Moves.NoSuchHandler within one round of Tab",
         "a target that is not on screen"},
        {"start\nexpect colour red", "t.play:2: expect colour red\n  expected: scene, flag, consent, stage",
         "an unknown check lists the checks"},
        {"expect scene", "expected: \"expect scene NAME\"", "a check with too few words"},
        {"expect position A 1 2 3 4", "expected: \"expect position PATH X Y [Z]\"", "a check with too many words"},
        {"store flag001 one", "expected: an integer value\n  found:    one", "a word of the wrong kind"},
        {"print \"open", "expected: a closing quote", "an open quote"},
        {"start\nwait 2 parsecs", "expected: a unit (s or frames)", "a shape the table leaves to the command"},
        {"start\nwait 2", "expected: a unit (s or frames)\n  found:    none", "a missing word is named as missing"},
        {"start\nwait nan s", "expected: \"wait N s\"", "no time at all passed for a wait that is no number"},
        {"start\nwait until scene title within infs", "expected: a time of 0 to 86400 s", "a wait without end"},
        {"start\nwait until scene title within 1e300s", "expected: a time of 0 to 86400 s", "a limit past a day failed at once"},
        {"start\nwait 1e19 frames", "expected: a wait of at most 86400 s", "a count that overflowed passed no time"},
        {"start\nwait 1e300 s", "expected: a wait of at most 86400 s", "nor did a time that large"},
        {"start\nplay 2 s", "expected: a back end with a clock\n  found:    playing on the clock: not available",
         "the headless back end has no clock of its own"},
        {"start\nplay 2", "expected: \"play N s\"", "a play without its unit"},
        {"start\nplay -1 s", "expected: a time of 0 to 86400 s", "nor a time that runs back"},
        {"start\nads length forever", "expected: a time in seconds", "a countdown is a time"},
    };
    for (const auto& c : cases) {
        Outcome r = Play(c.script);
        EXPECT_EQ(r.status, 1) << c.why;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.why << "\n" << r.out;
    }
}

// The lines before a start act on the host: the stored value is there to read back while Running()
// is still null.
TEST(Driver, SettingTheStageDoesNotStartTheApp) {
    Outcome r = Play("store flag001 1\nnetwork off\nlang ja\nprint ready\nhelp");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.host->Running(), nullptr);
    EXPECT_EQ(r.host->Store().Read("flag001"), 1);
    EXPECT_NE(r.out.find("ready\n"), std::string::npos);
}

// The forms looked for mix commands with single checks, so help has to go on from "expect WHAT
// ..." to the checks themselves.
TEST(Driver, HelpShowsEveryCommandAndCheck) {
    Outcome r = Play("help");
    ASSERT_EQ(r.status, 0);
    for (const char* form : {"store KEY VALUE", "tap PATH", "wait until scene NAME", "call PATH:Class.Handler",
                             "expect WHAT ...", "expect scene NAME", "expect requests npa|plain", "expect quit"})
        EXPECT_NE(r.out.find(form), std::string::npos) << form << "\n" << r.out;
}

// Once the app quit, only what looks at what it left behind runs, until a restart.
TEST(Driver, AfterAQuitOnlyLooksBackOrRestarts) {
    // Plays from the start through the consent scene until the app quits. The quotes keep the
    // leading space of " Germany", which is part of the choice's text. The last newline lets a
    // case be appended as the next line.
    const std::string quit =
        "start\nwait until scene gdpr within 3s\nchoose Screen/Panel/Picker \" Germany\"\npress gdprSystem.Selectbutton\n"
        "press gdprSystem.NoButton\npress gdprSystem.AppYes\n";
    struct Case {
        const char* then;
        int status;
        const char* why;
    } cases[] = {
        {"expect quit\nexpect store gd000 missing\ndump store\nprint done", 0, "checks of what it left"},
        {"network on\nstore x 1", 0, "setting the stage for the next start"},
        {"tap Screen", 1, "a tap on an app that has ended"},
        {"expect scene gdpr", 1, "a check of a running game"},
        {"dump flags", 1, "a dump of a running game"},
        {"restart\nexpect scene splash", 0, "a restart runs the app again"},
    };
    // Each case plays the whole way to the quit again on its own host, so one case's restart or
    // stored value does not reach the next.
    for (const auto& c : cases) {
        Outcome r = Play(quit + c.then);
        EXPECT_EQ(r.status, c.status) << c.why << "\n" << r.out;
        // Proves that the script before the case did reach the quit. It counts most for the rows
        // with status 0, which could otherwise pass on a game still running; the text asked for
        // below already contains this one.
        EXPECT_NE(r.out.find("the game quit"), std::string::npos) << c.why << "\n" << r.out;
        // Status 1 alone would not tell why a line failed: "expect scene gdpr" could also fail
        // because another scene is showing. The text ties the refusal to the quit.
        if (c.status == 1) {
            EXPECT_NE(r.out.find("after the game quit"), std::string::npos) << c.why << "\n" << r.out;
        }
    }
}

}  // namespace
