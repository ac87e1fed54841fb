/*
 * Checks how the game learns three things from a Linux desktop and hands one back: whether a
 * default route exists, which language the player uses, and that a web address opens in the
 * browser. The route and language tests feed tables of made-up input to plain functions and
 * compare the answers. The opener tests run a real child process, with a shell script placed first
 * on PATH standing in for xdg-open. That script leaves files in a temporary folder, and the tests
 * read them to see what the child received. PATH and the environment belong to the whole process,
 * so these tests must not run in parallel threads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/linux/own_environment.h"
#include "platform/linux/route_table.h"
#include "platform/linux/system_language.h"
#include "platform/linux/url_opener.h"

namespace {

namespace fs = std::filesystem;
using engine::Language;

// Rows in the tests below follow this column order, separated by tabs, with destination, gateway,
// flags and mask in hexadecimal as in the kernel's IPv4 route table.
constexpr const char* kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(RouteTable, DefaultRouteOnARealInterfaceMeansReachable) {
    struct Case {
        const char* name;
        std::string routes;
        bool reachable;
    };
    // The flags are bits: 1 is up, 2 is through a gateway, 4 is a route to one host. So 0003 is a
    // live gateway route, while 0002 has a gateway but is not up. A zero destination is not enough
    // by itself: the host route has one too, and only its full mask FFFFFFFF (and flag 4) tells it
    // from a default route, whose mask is zero.
    const Case cases[] = {
        {"default via eth0", "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                             "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", true},
        {"default after a subnet", "wlan0\t0000A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n"
                                   "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n", true},
        {"only a subnet", "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", false},
        {"default on loopback", "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"default route down", "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", false},
        {"host route to 0.0.0.0", "eth0\t00000000\t00000000\t0005\t0\t0\t0\tFFFFFFFF\t0\t0\t0\n", false},
        {"no routes", "", false},
        {"garbage", "eth0 zz yy\nnot a route at all\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(linux_os::HasDefaultRoute(kRouteHeader + c.routes), c.reachable) << c.name;
    EXPECT_FALSE(linux_os::HasDefaultRoute("")) << "no header either";
}

TEST(RouteTable, UnreadableFileMeansUnreachable) {
    EXPECT_FALSE(linux_os::HasDefaultRouteInFile("/nonexistent/route"));
    fs::path file = fs::temp_directory_path() / ("route-" + std::to_string(getpid()));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(file) << kRouteHeader << "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    EXPECT_TRUE(linux_os::HasDefaultRouteInFile(file.string()));
    fs::remove(file);
}

TEST(SystemLanguage, VariablesAreReadInGettextOrder) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        std::string locale;
        Language language;
    };
    // LANGUAGE is a colon-separated list and wins even over LC_ALL; after it come LC_ALL,
    // LC_MESSAGES and LANG. A variable set to nothing counts as unset, and empty list items are
    // skipped: ":zh_HK:en" gives zh_HK, while ":" holds no item and falls through to LANG. No
    // variable at all gives an empty locale and English, but a known locale without a translation,
    // such as de_DE, gives Other.
    const Case cases[] = {
        {{}, "", Language::English},
        {{{"LANG", "ja_JP.UTF-8"}}, "ja_JP.UTF-8", Language::Japanese},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}}, "ko_KR.UTF-8", Language::Korean},
        {{{"LC_MESSAGES", "ko_KR.UTF-8"}, {"LC_ALL", "zh_TW.UTF-8"}}, "zh_TW.UTF-8", Language::ChineseTraditional},
        {{{"LC_ALL", "en_GB.UTF-8"}, {"LANGUAGE", "ja:en"}}, "ja", Language::Japanese},
        {{{"LANGUAGE", ":zh_HK:en"}}, "zh_HK", Language::ChineseTraditional},
        {{{"LANGUAGE", ""}, {"LANG", "zh_CN.UTF-8"}}, "zh_CN.UTF-8", Language::ChineseSimplified},
        {{{"LANGUAGE", ":"}, {"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8", Language::Other},
        {{{"LC_ALL", ""}, {"LANG", "C"}}, "C", Language::English},
    };
    for (const auto& c : cases) {
        // Answers as getenv does, null for unset and an empty string for set but empty, so the
        // cases can tell the two apart without touching the process's environment.
        auto lookup = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(linux_os::LocaleFromEnvironment(lookup), c.locale);
        EXPECT_EQ(linux_os::LanguageFromEnvironment(lookup), c.language) << c.locale;
    }
}

TEST(UrlOpener, OnlyHttpsAddressesMakeACommand) {
    EXPECT_EQ(linux_os::OpenUrlCommand("https://example.org/privacy"),
              (std::vector<std::string>{"xdg-open", "https://example.org/privacy"}));
    // A shell would split or run these; as one argument they reach xdg-open as they are.
    EXPECT_EQ(linux_os::OpenUrlCommand("https://example.org/a b;rm -rf ~"),
              (std::vector<std::string>{"xdg-open", "https://example.org/a b;rm -rf ~"}));
    // An empty command means refused. The scheme must match in lower case and be followed by
    // something, a line break anywhere refuses the address, and "--help" would otherwise reach
    // xdg-open as an option.
    for (const char* refused : {"http://example.org", "file:///etc/passwd", "javascript:alert(1)", "https://",
                                "--help", "", "HTTPS://example.org", "https://example.org/\nsecond line"})
        EXPECT_TRUE(linux_os::OpenUrlCommand(refused).empty()) << refused;
}

// A stand-in xdg-open on PATH records the arguments it was given, one per line, and its
// environment.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("opener-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        record_ = dir_ / "args.txt";
        fs::path script = dir_ / "xdg-open";
        // The order matters: the environment is written first, then the arguments under a
        // temporary name, and the rename comes last. Once args.txt exists, both files are
        // complete.
        std::ofstream(script) << "#!/bin/sh\nenv > '" << (dir_ / "env.txt").string() << "'\n"
                              << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record_.string()
                              << ".tmp'\nmv '" << record_.string() << ".tmp' '" << record_.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* old = std::getenv("PATH");
        // Copied, because the setenv below may invalidate the pointer getenv returned.
        oldPath_ = old ? old : "";
        setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    // Waits up to five seconds (500 tries of 10 ms) for the child's record. If none appears the
    // result is empty, so a comparison fails instead of hanging.
    std::string Recorded() {
        for (int i = 0; i < 500 && !fs::exists(record_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_, record_;
    std::string oldPath_;
};

TEST_F(FakeOpener, AddressReachesXdgOpenAsOneArgumentUntouched) {
    const fs::path marker = dir_ / "injected";
    // Run by a shell, this would create the marker file; split at its spaces, it would be recorded
    // as several lines instead of one.
    const std::string url = "https://example.org/?q=$(touch " + marker.string() + ")&x=`id`;echo 'hi'";
    std::string error;
    {
        linux_os::UrlOpener opener;
        ASSERT_TRUE(opener.Open(url, error)) << error;
        EXPECT_EQ(Recorded(), url + "\n");
    }
    EXPECT_FALSE(fs::exists(marker)) << "the address was run by a shell";
}

// What the game set for its own libraries stays out of the browser's environment; what the
// player set reaches it.
TEST_F(FakeOpener, BrowserGetsThePlayersEnvironment) {
    setenv("ROOMESCAPE_TEST_PLAYERS", "kept", 1);
    // A variable the player has already set is left alone and the call returns false, so "kept"
    // must still be the value the browser sees.
    EXPECT_FALSE(linux_os::SetOwnVariable("ROOMESCAPE_TEST_PLAYERS", "replaced"));
    EXPECT_TRUE(linux_os::SetOwnVariable("ROOMESCAPE_TEST_OWN", "4"));
    EXPECT_STREQ(std::getenv("ROOMESCAPE_TEST_OWN"), "4");  // the game's own libraries read it
    // This name begins with the game's own variable name, so it would be lost if variables were
    // removed by prefix instead of by whole name.
    setenv("ROOMESCAPE_TEST_OWN_TOO", "a longer name", 1);
    std::string error;
    {
        linux_os::UrlOpener opener;
        ASSERT_TRUE(opener.Open("https://example.org", error)) << error;
        // Called only for its wait: env.txt is complete by the time the argument record appears.
        Recorded();
    }
    std::ifstream in(dir_ / "env.txt");
    std::stringstream env;
    env << in.rdbuf();
    EXPECT_NE(env.str().find("\nROOMESCAPE_TEST_PLAYERS=kept\n"), std::string::npos) << env.str();
    EXPECT_NE(env.str().find("\nROOMESCAPE_TEST_OWN_TOO=a longer name\n"), std::string::npos) << env.str();
    EXPECT_EQ(env.str().find("ROOMESCAPE_TEST_OWN="), std::string::npos) << env.str();
    unsetenv("ROOMESCAPE_TEST_PLAYERS");
    unsetenv("ROOMESCAPE_TEST_OWN_TOO");
}

TEST_F(FakeOpener, RefusedAddressStartsNothing) {
    linux_os::UrlOpener opener;
    std::string error;
    EXPECT_FALSE(opener.Open("file:///etc/passwd", error));
    EXPECT_NE(error.find("https://"), std::string::npos) << error;
    // Gives an opener started by mistake time to leave its record; Recorded would spend its full
    // five seconds waiting for a file that should not come.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(record_));
}

TEST(UrlOpener, MissingOpenerIsReported) {
    const char* old = std::getenv("PATH");
    std::string saved = old ? old : "";
    // The program is searched for on this process's PATH, so a folder that does not exist hides
    // any installed xdg-open. The old value is put back right after the call, before the checks.
    setenv("PATH", "/nonexistent", 1);
    linux_os::UrlOpener opener;
    std::string error;
    bool opened = opener.Open("https://example.org", error);
    setenv("PATH", saved.c_str(), 1);
    // posix_spawnp reports a missing program either at once or as the child's exit status 127;
    // glibc does it at once.
    EXPECT_FALSE(opened);
    EXPECT_NE(error.find("xdg-open"), std::string::npos) << error;
}

}  // namespace
