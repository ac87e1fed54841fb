// Pictures as renderer textures: each is loaded from its PNG the first time it is drawn and
// evicted, least recently used first, once the textures held pass a byte budget, so memory
// does not grow with the number of views a scene has. A file that cannot be decoded is
// reported once, with its path, and then drawn as nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets.h"
#include "engine/ids.h"
#include "engine/platform.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

class PictureCache {
public:
    static constexpr std::size_t kDefaultBudget = 384u << 20;

    PictureCache(SDL_Renderer* renderer, engine::LogSink& log, std::size_t budgetBytes = kDefaultBudget)
        : renderer_(renderer), log_(log), budget_(budgetBytes) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // A new game brings a new table of picture ids: forget everything loaded for the old one.
    // The next game's pictures are found in `assets` or, when null, through the engine that
    // runs it.
    void Reset(const engine::Assets* assets = nullptr);
    // The texture of a picture, loading it when needed; null when it cannot be loaded.
    SDL_Texture* Get(engine::PictureId picture);
    // Drops the least recently used textures until the budget holds, keeping those used in the
    // current frame. Called once per frame, after drawing.
    void Trim();
    void NextFrame() { ++frame_; }

    std::size_t BytesHeld() const { return bytes_; }
    std::size_t TexturesHeld() const { return entries_.size(); }
    std::uint64_t Loads() const { return loads_; }

private:
    struct Entry {
        SDL_Texture* texture;
        std::size_t bytes;
        std::uint64_t lastFrame;
        std::list<int>::iterator order;
    };
    SDL_Texture* Load(engine::PictureId picture, std::size_t& bytes);
    const engine::Assets* CurrentAssets();
    void Clear();

    SDL_Renderer* renderer_;
    engine::LogSink& log_;
    std::size_t budget_;
    const engine::Assets* assets_ = nullptr;
    std::unordered_map<int, Entry> entries_;
    std::list<int> order_;  // most recently used first
    std::unordered_set<int> failed_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0, loads_ = 0;
};

}  // namespace sdl
