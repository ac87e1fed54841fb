// A WebP decoded straight into its texture shows the pixels the picture library's decoding
// would, on either renderer, its margins cut off as before; a WebP that does not decode is
// reported and drawn as nothing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <webp/encode.h>
#include <webp/types.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/picture_cache.h"
#include "sdl_test_files.h"

namespace {

// The build passes this folder in as a macro; the test reads one real picture of the game from it,
// to serve as its opaque case.
const std::filesystem::path kContent = ROOMESCAPE_CONTENT_DIR;

// Keeps a copy of each line, since a string_view need not outlive the call that passes it. The
// group is ignored, so a count of lines covers all groups.
struct Lines : engine::LogSink {
    std::vector<std::string> lines;
    void Write(engine::LogGroup, std::string_view line) override { lines.emplace_back(line); }
};

// A lossless WebP of one colour with an opaque block, the rest transparent.
std::string WebpWithBlock(int w, int h, SDL_Rect block) {
    // Zero in all four channels makes each pixel transparent until the loops below write it. The
    // block has to lie inside w by h, as nothing clips it.
    std::vector<Uint8> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    for (int y = block.y; y < block.y + block.h; ++y)
        for (int x = block.x; x < block.x + block.w; ++x) {
            // Rows are packed without padding, four bytes to a pixel: in a picture 120 wide, x 30
            // and y 20 start at byte (20 * 120 + 30) * 4 = 9720.
            Uint8* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            // Red varies along x and green along y, so a block drawn shifted or mirrored cannot
            // match. The cast wraps at 256: x = 54 gives 270, stored as 14.
            p[0] = static_cast<Uint8>(x * 5);
            p[1] = static_cast<Uint8>(y * 3);
            p[2] = 200;
            // Alpha runs from 128 to 227, never 0, so the block's edges are exactly where the
            // transparent margin ends, and never 255, so blending matters in every pixel of it.
            p[3] = static_cast<Uint8>(128 + x % 100);
        }
    uint8_t* out = nullptr;
    // The encoder allocates the output itself; it is copied into the string before WebPFree
    // releases it.
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    return bytes;
}

// The picture drawn whole over black, as the frame draws it: the cache's texture holds `part`.
std::vector<Uint32> DrawnOverBlack(SDL_Renderer* renderer, SDL_Texture* texture, int w, int h, SDL_FRect part) {
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Both textures under comparison get the same blend mode here, so a difference in the result
    // comes from their pixels or placement.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // `part` is in fractions of the whole picture, and adding 0.5 before the cast rounds to the
    // nearest pixel. A block at y 20 of 90 is the fraction 0.2222; multiplied back it may land
    // just under 20, which a bare cast would turn into 19.
    const SDL_Rect where{static_cast<int>(part.x * static_cast<float>(w) + 0.5f), static_cast<int>(part.y * static_cast<float>(h) + 0.5f),
                         static_cast<int>(part.w * static_cast<float>(w) + 0.5f), static_cast<int>(part.h * static_cast<float>(h) + 0.5f)};
    SDL_RenderCopy(renderer, texture, nullptr, &where);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Reads from the current render target, so this has to come before the target is set back to
    // the default.
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    return pixels;
}

TEST(WebpTexture, ShowsWhatThePictureLibraryDecodesOnEitherRenderer) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    sdltest::ContentFolder content("webp");
    std::ifstream in(kContent / "art/room/ui/slot_cover.webp", std::ios::binary);
    const std::string opaque{std::istreambuf_iterator<char>(in), {}};
    // A file that could not be opened also reads as an empty string, so a wrong content folder
    // stops the test here.
    ASSERT_FALSE(opaque.empty());
    content.Write("art/view.webp", opaque);
    // The block covers 1000 of 10800 pixels, about 9 percent; the next picture's block covers 2784
    // of 3000, about 93 percent. They stand on either side of the cache's choice between cutting
    // margins off and keeping the picture whole.
    content.Write("art/piece.webp", WebpWithBlock(120, 90, {30, 20, 25, 40}));
    content.Write("art/mostly.webp", WebpWithBlock(60, 50, {0, 2, 58, 48}));
    content.Write("art/cut.webp", opaque.substr(0, opaque.size() / 2));
    struct Case {
        const char* file;
        int w, h;
        std::size_t bytes;  // what the cache holds of it
        const char* what;
    } cases[] = {
        {"art/view.webp", 136, 136, 136 * 136 * 4, "opaque"},
        {"art/piece.webp", 120, 90, 25 * 40 * 4, "alpha with wide margins: the block is kept"},
        {"art/mostly.webp", 60, 50, 60 * 50 * 4, "alpha with little margin: kept whole"},
    };

    for (const char* driver : {"software", "opengl"}) {
        // SDL reads the hint when a renderer is created, so it must be set first.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) continue;  // no GL here: the software renderer is the case that matters
        Lines log;
        engine::Assets assets(content.Root());
        {
            // The inner scope ends the cache before its renderer is destroyed below.
            sdl::PictureCache cache(renderer, log);
            cache.Reset(assets);
            std::size_t held = 0;
            for (const Case& c : cases) {
                SDL_FRect part{};
                SDL_Texture* ours = cache.Get(assets.Picture(c.file), &part);
                ASSERT_NE(ours, nullptr) << driver << ", " << c.what;
                SDL_Surface* expected = IMG_Load(content.Path(c.file).c_str());
                ASSERT_NE(expected, nullptr) << c.what;
                SDL_Texture* library = SDL_CreateTextureFromSurface(renderer, expected);
                Uint32 ourFormat = 0, libraryFormat = 0;
                SDL_QueryTexture(ours, &ourFormat, nullptr, nullptr, nullptr);
                SDL_QueryTexture(library, &libraryFormat, nullptr, nullptr, nullptr);
                // SDL chooses an alpha or an opaque texture format from the surface it is given,
                // so equal formats mean both sides agree on whether the picture has alpha.
                EXPECT_EQ(ourFormat, libraryFormat) << driver << ", " << c.what << ": copied or blended as before";
                EXPECT_EQ(DrawnOverBlack(renderer, ours, c.w, c.h, part), DrawnOverBlack(renderer, library, c.w, c.h, {0, 0, 1, 1}))
                    << driver << ", " << c.what;
                // The total grows over the cases, 73984, then 77984, then 89984 bytes, which also
                // shows that earlier pictures stay held while later ones load.
                held += c.bytes;
                EXPECT_EQ(cache.BytesHeld(), held) << driver << ", " << c.what;
                // Only the library's texture is freed here; `ours` still belongs to the cache.
                SDL_DestroyTexture(library);
                SDL_FreeSurface(expected);
            }
            EXPECT_EQ(cache.Get(assets.Picture("art/cut.webp")), nullptr) << driver;
            // The second request has to fail as quietly as it can: the single log line expected
            // below covers both calls.
            EXPECT_EQ(cache.Get(assets.Picture("art/cut.webp")), nullptr) << driver;
            ASSERT_EQ(log.lines.size(), 1u) << driver << ": reported once";
            EXPECT_NE(log.lines[0].find("art/cut.webp"), std::string::npos) << log.lines[0];
        }
        SDL_DestroyRenderer(renderer);
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
