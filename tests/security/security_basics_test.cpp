// Outside addresses are https:// only and come from the game's built-in settings, never from
// scene files; processes start from argument vectors (see the URL opener's tests); the log says
// nothing of the ad identifiers or the addresses the game opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/headless_host.h"
#include "app/soak.h"
#include "game/consent_ads/ad_settings.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(ROOMESCAPE_TEST_DATA_DIR) / ".." / "..";

std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SecurityBasics, NoPlainHttpAddressInTheCodeAndNoAddressInScenes) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / "src")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::string text = Text(entry.path());
        // The SVG namespace is a name, not an address anything opens.
        for (size_t at = text.find("http://"); at != std::string::npos; at = text.find("http://", at + 1))
            EXPECT_EQ(text.compare(at, 26, "http://www.w3.org/2000/svg"), 0) << entry.path() << ": " << text.substr(at, 60);
    }
    EXPECT_GT(files, 0);
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / "content" / "scenes")) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(Text(entry.path()).find("://"), std::string::npos) << entry.path() << ": addresses are settings, not content";
    }
}

TEST(SecurityBasics, APlayedSessionOpensOnlyHttpsAndLogsNoIdentifiers) {
    app::Options options;
    options.headless = true;
    std::string error;
    auto host = app::HeadlessHost::Create(options, error);
    ASSERT_TRUE(host && host->Start(error)) << error;
    std::ostringstream progress;
    ASSERT_EQ(app::RunSoak(*host, 20000, 11, progress), "");

    EXPECT_FALSE(host->OpenedUrls().empty()) << "the consent screen's policy link was never tapped: a longer session is needed";
    for (const auto& url : host->OpenedUrls()) EXPECT_TRUE(url.starts_with("https://")) << url;
    const char* identifiers[] = {game::settings::kBackgroundInterstitialUnit, game::settings::kEndInterstitialUnit,
                                 game::settings::kFooterBannerUnit, game::settings::kHeaderBannerUnit,
                                 game::settings::kVideoMediaId, game::settings::kVideoZoneId};
    for (const auto& line : host->LogLines()) {
        EXPECT_EQ(line.find("://"), std::string::npos) << line;
        for (const char* id : identifiers) EXPECT_EQ(line.find(id), std::string::npos) << line;
    }
}

}  // namespace
