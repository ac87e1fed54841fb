// The web back end's own logic, natively: the IndexedDB store and the browser's device, with
// the page's side (store.js, device.js) played by the fakes below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/web/browser_device.h"
#include "platform/web/indexeddb_store.h"

namespace {

// The one page shared by the extern "C" fakes and the tests: a test sets what the page would
// answer, and the fakes record what the store or device asked of it. It outlives each test, so
// leftovers must be cleared before they matter.
struct FakePage {
    std::string loaded;              // what the page read before the game started
    int refusal = 0;                 // why the page cannot start a transaction (0: it can)
    std::vector<std::pair<int, std::string>> writes;  // transactions started
    std::vector<std::string> opened;
    std::string languages = "en-US";
    bool reducedMotion = false;      // prefers-reduced-motion: reduce
} page;

// Returns a new malloc block with the closing zero included, so the text handed over stays valid
// even if the test changes page afterwards.
char* Copy(const std::string& s) {
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

}  // namespace

extern "C" {
char* re_store_loaded() { return Copy(page.loaded); }
// A refusal is returned at once and nothing is recorded. Returning 0 only means the transaction
// has started; its outcome comes later through re_store_finished with the same request number.
int re_store_write(int request, const char* entries) {
    if (page.refusal != 0) return page.refusal;
    page.writes.emplace_back(request, entries);
    return 0;
}
// Only declared here, since this call goes the other way: the tests make it in the page's place to
// finish a write.
void re_store_finished(int request, int outcome);
int re_device_online() { return 1; }
char* re_device_languages() { return Copy(page.languages); }
void re_device_open_url(const char* url) { page.opened.push_back(url); }
void re_device_quit() {}
int re_device_is_android() { return 0; }
int re_device_reduced_motion() { return page.reducedMotion ? 1 : 0; }
// The caller must have room for seven floats. The last test finds 141 again as the safe area's y
// and 3 as the device scale.
void re_device_screen(float* out) {
    const float values[7] = {1170, 2532, 0, 141, 1170, 2289, 3};
    std::memcpy(out, values, sizeof values);
}
void re_log(int, const char*) {}
}

namespace {

class IndexedDbStoreTest : public ::testing::Test {
protected:
    // Runs before the test body, so a test can fill page.loaded first and build its store
    // afterwards.
    void SetUp() override { page = FakePage{}; }
};

TEST_F(IndexedDbStoreTest, ReadsWhatThePageLoadedAndSkipsLinesItCannotRead) {
    // One line has no equals sign and one has a value that is no number. The good line after them
    // shows that reading goes on past a bad one.
    page.loaded = "flag001=1\ngd000=1\nbroken\nflag002=x\nflag003=-4\n";
    web::IndexedDbStore store;
    EXPECT_EQ(store.Read("flag001"), 1);
    EXPECT_EQ(store.Read("gd000"), 1);
    EXPECT_EQ(store.Read("flag002"), std::nullopt);
    EXPECT_EQ(store.Read("flag003"), -4);
    EXPECT_EQ(store.Read("flag004"), std::nullopt);
}

TEST_F(IndexedDbStoreTest, ASaveCountsOnlyOnceItsTransactionHasCompleted) {
    page.loaded = "flag001=0\n";
    web::IndexedDbStore store;
    std::vector<bool> told;
    int woken = 0;
    // The sum records order as well as count: a call made when exactly one answer has been told
    // adds 1, and a call at any other time adds 100. A final 1 therefore means one call, after the
    // save's own callback.
    store.AfterEachOutcome([&] { woken += told.size() == 1 ? 1 : 100; });
    const engine::StoreEntry entries[] = {{"flag001", 1}, {"flag002", 1}};
    store.WriteAllThen(entries, [&](bool ok) { told.push_back(ok); });
    ASSERT_EQ(page.writes.size(), 1u);
    EXPECT_EQ(page.writes[0].second, "flag001=1\nflag002=1\n");
    EXPECT_TRUE(told.empty()) << "told before the transaction completed";
    // Until the transaction completes, reads still give the old value, so the game never sees a
    // save that may yet fail.
    EXPECT_EQ(store.Read("flag001"), 0);
    EXPECT_EQ(woken, 0);
    re_store_finished(page.writes[0].first, 0);
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(woken, 1) << "the page is woken once, after the game heard of it, to draw what it changed";
    EXPECT_EQ(store.Read("flag001"), 1);
    EXPECT_EQ(store.Read("flag002"), 1);
}

// The page's reason for a failed transaction is what the player is told.
TEST_F(IndexedDbStoreTest, AFailedTransactionKeepsThePreviousSaveAndSaysWhy) {
    const std::pair<int, engine::SaveFailure> cases[] = {
        {1, engine::SaveFailure::Failed}, {2, engine::SaveFailure::Full},
        {3, engine::SaveFailure::NotAllowed}, {4, engine::SaveFailure::OtherCopy}};
    for (const auto& [code, failure] : cases) {
        SCOPED_TRACE(code);
        // SetUp runs once for the whole test, not for each case. Without this reset, writes[0]
        // would still be the first case's request.
        page = FakePage{};
        page.loaded = "flag001=1\n";
        web::IndexedDbStore store;
        std::vector<bool> told;
        const engine::StoreEntry entries[] = {{"flag001", 0}};
        store.WriteAllThen(entries, [&](bool ok) { told.push_back(ok); });
        re_store_finished(page.writes[0].first, code);
        EXPECT_EQ(told, std::vector<bool>{false});
        EXPECT_EQ(store.LastFailure(), failure);
        EXPECT_EQ(store.Read("flag001"), 1);
        re_store_finished(page.writes[0].first, 0);  // told twice: the second is ignored
        EXPECT_EQ(told.size(), 1u);
    }
}

TEST_F(IndexedDbStoreTest, NoStorageRefusesAtOnce) {
    // The same code 3 that a failed transaction reports, but given before any transaction starts.
    // The callback must then have run by the time WriteAllThen returns, with no re_store_finished
    // call.
    page.refusal = 3;
    web::IndexedDbStore store;
    std::vector<bool> told;
    const engine::StoreEntry entries[] = {{"gd000", 1}};
    store.WriteAllThen(entries, [&](bool ok) { told.push_back(ok); });
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(store.LastFailure(), engine::SaveFailure::NotAllowed);
    EXPECT_FALSE(store.WriteAll(entries));
    EXPECT_TRUE(store.Dump().empty());
}

TEST_F(IndexedDbStoreTest, AKeyTheLineFormatCannotCarryIsRefused) {
    web::IndexedDbStore store;
    // Written as a line, the second entry would be bad=key=1, where the key's end is unclear. The
    // valid flag001 is not sent either: the whole batch is refused before the page is asked.
    const engine::StoreEntry entries[] = {{"flag001", 1}, {"bad=key", 1}};
    EXPECT_FALSE(store.WriteAll(entries));
    EXPECT_TRUE(page.writes.empty());
}

TEST(BrowserDevice, LanguageIsTheFirstOfTheBrowsersThatTheGameKnows) {
    struct Case {
        const char* languages;
        engine::Language expected;
        const char* why;
    } cases[] = {
        {"ja-JP,en-US", engine::Language::Japanese, "the first one"},
        {"fr-FR,ko-KR,en", engine::Language::Korean, "French is not one of the game's"},
        {"zh-TW", engine::Language::ChineseTraditional, "a region decides the script"},
        {"fr-FR", engine::Language::Other, "none known: the first one"},
        {"", engine::Language::English, "the browser said nothing"},
    };
    // For fr-FR,ko-KR,en the unknown French is passed over and Korean wins, although English is
    // listed too. Other is the answer only when a language was named and none is known.
    for (const auto& c : cases) EXPECT_EQ(web::PreferredLanguage(c.languages), c.expected) << c.why;
}

// Calm motion starts on where the system asks for less motion.
TEST(BrowserDevice, ReducedMotionIsWhatThePageSays) {
    web::BrowserDevice device;
    // One device gives both answers, so the setting is asked of the page on each call and not kept
    // from construction.
    page.reducedMotion = true;
    EXPECT_TRUE(device.PrefersReducedMotion());
    page.reducedMotion = false;
    EXPECT_FALSE(device.PrefersReducedMotion());
}

TEST(BrowserDevice, OnlyHttpsAddressesOpen) {
    // These tests do not use the fixture, so the page is cleared by hand; the final check compares
    // the whole list of opened addresses.
    page = FakePage{};
    web::BrowserDevice device;
    // The https scheme alone is not enough: the fourth address has it but is refused for the quote
    // and angle brackets it carries.
    for (const char* url : {"https://example.com/privacypolicy-en", "http://example.com/", "javascript:alert(1)",
                            "https://example.com/\"><script>", "file:///etc/passwd"})
        device.OpenUrl(url);
    EXPECT_EQ(page.opened, std::vector<std::string>{"https://example.com/privacypolicy-en"});
}

TEST(BrowserDevice, ScreenAndSafeAreaComeFromThePage) {
    web::BrowserDevice device;
    EXPECT_EQ(device.ScreenSize().x, 1170);
    EXPECT_EQ(device.SafeArea().y, 141);
    EXPECT_EQ(device.DeviceScale(), 3);
}

}  // namespace
