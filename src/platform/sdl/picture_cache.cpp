#include "platform/sdl/picture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/engine.h"

namespace sdl {

PictureCache::~PictureCache() { Clear(); }

void PictureCache::Clear() {
    for (auto& [id, entry] : entries_) SDL_DestroyTexture(entry.texture);
    entries_.clear();
    order_.clear();
    failed_.clear();
    bytes_ = 0;
}

void PictureCache::Reset(const engine::Assets* assets) {
    Clear();
    assets_ = assets;
}

const engine::Assets* PictureCache::CurrentAssets() {
    if (!assets_)
        if (auto* e = engine::Engine::CurrentOrNull()) assets_ = &e->GetAssets();
    return assets_;
}

SDL_Texture* PictureCache::Load(engine::PictureId picture, std::size_t& bytes) {
    const std::string& relative = assets_->PicturePath(picture);
    const std::string path = assets_->Resolve(relative).string();
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        log_.Write(engine::LogGroup::Content, "could not load picture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    SDL_FreeSurface(surface);
    if (!texture) {
        log_.Write(engine::LogGroup::Content, "could not make a texture of picture " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

SDL_Texture* PictureCache::Get(engine::PictureId picture) {
    if (!picture.Valid() || !CurrentAssets() || static_cast<std::size_t>(picture.id) >= assets_->PictureCount()) return nullptr;
    auto it = entries_.find(picture.id);
    if (it != entries_.end()) {
        Entry& e = it->second;
        e.lastFrame = frame_;
        order_.splice(order_.begin(), order_, e.order);
        return e.texture;
    }
    if (failed_.contains(picture.id)) return nullptr;
    std::size_t bytes = 0;
    SDL_Texture* texture = Load(picture, bytes);
    if (!texture) {
        failed_.insert(picture.id);
        return nullptr;
    }
    ++loads_;
    order_.push_front(picture.id);
    entries_.emplace(picture.id, Entry{texture, bytes, frame_, order_.begin()});
    bytes_ += bytes;
    return texture;
}

void PictureCache::Trim() {
    while (bytes_ > budget_ && !order_.empty()) {
        int oldest = order_.back();
        auto it = entries_.find(oldest);
        if (it->second.lastFrame == frame_) break;  // everything left is on screen now
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= it->second.bytes;
        order_.pop_back();
        entries_.erase(it);
    }
}

}  // namespace sdl
