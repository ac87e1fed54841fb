// An opaque WebP decoded straight into its texture shows the pixels the picture library's
// decoding would, on either renderer; a WebP that does not decode is reported and drawn as
// nothing, as before.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/picture_cache.h"
#include "sdl_test_files.h"

namespace {

const std::filesystem::path kContent = ROOMESCAPE_CONTENT_DIR;

struct Lines : engine::LogSink {
    std::vector<std::string> lines;
    void Write(engine::LogGroup, std::string_view line) override { lines.emplace_back(line); }
};

std::vector<Uint32> ReadBack(SDL_Renderer* renderer, SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    return pixels;
}

TEST(OpaqueWebp, ShowsWhatThePictureLibraryDecodesOnEitherRenderer) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    sdltest::ContentFolder content("webp");
    std::ifstream in(kContent / "art/room/ui/slot_cover.webp", std::ios::binary);  // opaque, 136 x 136
    const std::string webp{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(webp.empty());
    content.Write("art/view.webp", webp);
    content.Write("art/cut.webp", webp.substr(0, webp.size() / 2));
    SDL_Surface* expected = IMG_Load(content.Path("art/view.webp").c_str());
    ASSERT_NE(expected, nullptr);

    for (const char* driver : {"software", "opengl"}) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) continue;  // no GL here: the software renderer is the case that matters
        Lines log;
        engine::Assets assets(content.Root());
        {
            sdl::PictureCache cache(renderer, log);
            cache.Reset(assets);
            SDL_Texture* ours = cache.Get(assets.Picture("art/view.webp"));
            ASSERT_NE(ours, nullptr) << driver;
            SDL_Texture* library = SDL_CreateTextureFromSurface(renderer, expected);
            Uint32 ourFormat = 0, libraryFormat = 0;
            SDL_QueryTexture(ours, &ourFormat, nullptr, nullptr, nullptr);
            SDL_QueryTexture(library, &libraryFormat, nullptr, nullptr, nullptr);
            EXPECT_EQ(ourFormat, libraryFormat) << driver << ": copied, not blended, as before";
            EXPECT_EQ(ReadBack(renderer, ours), ReadBack(renderer, library)) << driver;
            EXPECT_EQ(cache.BytesHeld(), 136u * 136 * 4) << driver;
            int access = -1;
            SDL_QueryTexture(ours, nullptr, &access, nullptr, nullptr);
            if (std::string(driver) == "software") {
                EXPECT_EQ(access, SDL_TEXTUREACCESS_STREAMING) << "decoded into the texture's own pixels";
            }
            SDL_DestroyTexture(library);

            EXPECT_EQ(cache.Get(assets.Picture("art/cut.webp")), nullptr) << driver;
            EXPECT_EQ(cache.Get(assets.Picture("art/cut.webp")), nullptr) << driver;
            ASSERT_EQ(log.lines.size(), 1u) << driver << ": reported once";
            EXPECT_NE(log.lines[0].find("art/cut.webp"), std::string::npos) << log.lines[0];
        }
        SDL_DestroyRenderer(renderer);
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    SDL_FreeSurface(expected);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
