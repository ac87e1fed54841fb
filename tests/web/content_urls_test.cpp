// Where the page fetches each content file, checked against what the content build ships: every
// picture and sound the game names must exist on the site under the name the page asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/web/content_urls.h"

namespace fs = std::filesystem;

namespace {

struct UrlCase {
    const char* path;
    const char* url;
};

TEST(ContentUrls, PicturesOfOurArtComeAsSvgAndTheRestAsShipped) {
    const UrlCase cases[] = {
        {"art/title/logo.webp", "content/art/title/logo.svg"},
        {"art/room/items/key.webp", "content/art/room/items/key.svg"},
        {"consent/flags/fr.webp", "content/consent/flags/fr.webp"},  // raster sources stay raster
        {"audio/se/se03.opus", "content/audio/se/se03.opus"},        // the page picks the codec
        {"scenes/title.json", "content/scenes/title.json"},
        {"art/title/logo.webp.txt", "content/art/title/logo.webp.txt"},
        {"art/../x.webp", "content/art/../x.webp"},  // no rewriting of a path that leaves art/
    };
    for (const auto& c : cases) EXPECT_EQ(web::ContentUrl(c.path), c.url) << c.path;
}

// The site is the content folder with the web-only folder laid over it (tools/web/make_site.py).
TEST(ContentUrls, EveryShippedPictureAndSoundHasItsSiteFile) {
    const fs::path content = ROOMESCAPE_CONTENT_DIR, webOnly = ROOMESCAPE_WEB_ONLY_DIR;
    int pictures = 0, sounds = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), content).generic_string();
        const std::string ext = entry.path().extension().string();
        if (ext == ".webp") {
            ++pictures;
            const std::string url = web::ContentUrl(rel);
            ASSERT_EQ(url.rfind("content/", 0), 0u) << rel;
            const std::string site = url.substr(std::string("content/").size());
            EXPECT_TRUE(fs::exists(webOnly / site) || fs::exists(content / site)) << rel << " -> " << url;
        } else if (ext == ".opus") {
            ++sounds;
            // The AAC copy for browsers without Opus.
            fs::path aac = webOnly / rel;
            aac.replace_extension(".m4a");
            EXPECT_TRUE(fs::exists(aac)) << rel;
        }
        EXPECT_NE(ext, ".wav") << rel << ": the game ships compressed sounds";
        EXPECT_NE(ext, ".png") << rel << ": the game ships compressed pictures";
    }
    EXPECT_GT(pictures, 0);
    EXPECT_GT(sounds, 0);
}

}  // namespace
