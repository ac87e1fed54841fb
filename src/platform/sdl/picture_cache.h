// Pictures as renderer textures: each is loaded from its file the first time it is drawn and
// evicted, least recently used first, once what the cache holds passes a byte budget, so memory
// does not grow with the number of views a scene has. Pictures decoded ahead of their first
// drawing count against the same budget and are the first to go. Transparent margins (a piece
// drawn over a whole view) are cut off at loading, so such a piece costs only what it covers. A
// file that cannot be decoded is reported once, with its path, and then drawn as nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL_rect.h>

#include "engine/assets.h"
#include "engine/ids.h"
#include "engine/platform.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sdl {

// Room for a view or two beyond what the frame shows: a view is decoded again (about 10 ms)
// when it comes back, and memory stays flat however many views the room has.
inline constexpr std::size_t kPictureBudget = 8u << 20;

// Picture files decoded ahead of their first drawing, on a thread of their own.
struct DecodedPicture {
    std::string path;        // as Assets::Resolve gives it
    SDL_Surface* surface;    // null when the file does not decode
};
using DecodedAhead = std::future<std::vector<DecodedPicture>>;

// Starts decoding the files (full paths), in order, on another thread, until their pixels
// would pass `budgetBytes`; needs no window or renderer, so a game can start it as soon as it
// knows the pictures of its first scene.
DecodedAhead DecodeAhead(std::vector<std::string> paths, std::size_t budgetBytes = kPictureBudget);

// The bytes a decoded picture holds.
std::size_t SurfaceBytes(const SDL_Surface* surface);

class PictureCache {
public:
    static constexpr std::size_t kDefaultBudget = kPictureBudget;

    PictureCache(SDL_Renderer* renderer, engine::LogSink& log, std::size_t budgetBytes = kDefaultBudget)
        : renderer_(renderer), log_(log), budget_(budgetBytes) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // A new game brings a new table of picture ids: forget everything loaded for the old one.
    // The next game's pictures are found in `assets`, which must outlive the game. Until the
    // first Reset no picture loads.
    void Reset(const engine::Assets& assets);
    // Pictures decoded ahead: their first load takes the decoded pixels (waiting for them
    // when the decoding is not done yet) instead of reading the file again. Those not drawn
    // by the time the budget is needed are freed.
    void Adopt(DecodedAhead decoded);

    // The texture of a picture, loading it when needed (and making room for it in the budget);
    // null when it cannot be loaded. A picture with transparent margins is kept without them:
    // `part` (when given) receives the kept part as fractions of the whole picture, {0, 0, 1, 1}
    // when it is whole.
    SDL_Texture* Get(engine::PictureId picture, SDL_FRect* part = nullptr);
    // Until the budget holds: drops the pictures decoded ahead and not drawn yet, then the
    // least recently used textures, keeping those used in the current frame. Called once per
    // frame, after drawing.
    void Trim();
    // A picture still on screen though not drawn this frame counts as used, when it is loaded.
    void Touch(engine::PictureId picture);
    void NextFrame() { ++frame_; }

    // Textures and pictures decoded ahead together.
    std::size_t BytesHeld() const { return bytes_ + decodedBytes_; }
    std::size_t TexturesHeld() const { return entries_.size(); }
    std::size_t DecodedHeld() const { return decoded_.size(); }
    std::uint64_t Loads() const { return loads_; }

private:
    struct Entry {
        SDL_Texture* texture;
        std::size_t bytes;
        std::uint64_t lastFrame;
        std::list<int>::iterator order;
        SDL_FRect part;
    };
    SDL_Texture* Load(engine::PictureId picture, std::size_t& bytes, SDL_FRect& part);
    // A texture decoded whole, or its inked part when a good share of it is margin.
    SDL_Texture* KeepInkOf(SDL_Texture* decoded, const std::string& path, std::size_t& bytes, SDL_FRect& part);
    void TakeDecoded();
    void FreeDecoded();
    // Frees until `incoming` more bytes fit the budget, keeping what the current frame uses.
    void MakeRoom(std::size_t incoming);
    void Clear();

    SDL_Renderer* renderer_;
    engine::LogSink& log_;
    std::size_t budget_;
    const engine::Assets* assets_ = nullptr;
    std::unordered_map<int, Entry> entries_;
    std::list<int> order_;  // most recently used first
    std::unordered_set<int> failed_;
    DecodedAhead ahead_;
    std::unordered_map<std::string, SDL_Surface*> decoded_;
    std::size_t bytes_ = 0, decodedBytes_ = 0;
    std::uint64_t frame_ = 0, loads_ = 0;
};

}  // namespace sdl
