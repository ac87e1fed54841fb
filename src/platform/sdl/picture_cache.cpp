#include "platform/sdl/picture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "platform/sdl/picture_limits.h"
#include "platform/sdl/texture_upload.h"
#include "platform/sdl/webp_texture.h"

namespace sdl {

std::size_t SurfaceBytes(const SDL_Surface* surface) {
    return static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
}

DecodedAhead DecodeAhead(std::vector<std::string> paths, std::size_t budgetBytes) {
    return std::async(std::launch::async, [paths = std::move(paths), budgetBytes] {
        std::vector<DecodedPicture> decoded;
        std::size_t bytes = 0;
        for (const auto& path : paths) {
            SDL_Surface* surface = LoadPictureWithinLimits(path);
            if (surface && bytes + SurfaceBytes(surface) > budgetBytes) {
                SDL_FreeSurface(surface);  // the rest load when first drawn
                break;
            }
            if (surface) bytes += SurfaceBytes(surface);
            decoded.push_back({path, surface});
        }
        SDL_TLSCleanup();  // SDL keeps its error text per thread; this thread is not SDL's own
        return decoded;
    });
}

PictureCache::~PictureCache() { Clear(); }

void PictureCache::Adopt(DecodedAhead decoded) {
    TakeDecoded();
    ahead_ = std::move(decoded);
}

void PictureCache::TakeDecoded() {
    if (!ahead_.valid()) return;
    for (auto& d : ahead_.get()) {
        if (!d.surface) continue;  // reading the file again at its first drawing reports why
        if (decoded_.try_emplace(d.path, d.surface).second)
            decodedBytes_ += SurfaceBytes(d.surface);
        else
            SDL_FreeSurface(d.surface);
    }
}

void PictureCache::FreeDecoded() {
    for (auto& [path, surface] : decoded_) SDL_FreeSurface(surface);
    decoded_.clear();
    decodedBytes_ = 0;
}

void PictureCache::Clear() {
    TakeDecoded();
    FreeDecoded();
    for (auto& [id, entry] : entries_) SDL_DestroyTexture(entry.texture);
    entries_.clear();
    order_.clear();
    failed_.clear();
    bytes_ = 0;
}

void PictureCache::Reset(const engine::Assets& assets) {
    Clear();
    assets_ = &assets;
}

namespace {

// Width x height x 4 of a picture file, from its header; 0 when it cannot be read.
std::size_t PixelBytesOf(const std::string& path) {
    std::string head(64, '\0');
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return 0;
    head.resize(SDL_RWread(file, head.data(), 1, head.size()));
    SDL_RWclose(file);
    PictureSize size;
    std::string error;
    if (!ReadPictureSize(head, size, error)) return 0;
    return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
}

// The smallest rectangle holding every pixel that is not fully transparent; the whole surface
// when it has no alpha. Empty when nothing shows at all.
SDL_Rect InkBounds(SDL_Surface* s) {
    if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format) || s->format->BytesPerPixel != 4) return {0, 0, s->w, s->h};
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & s->format->Amask) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    SDL_UnlockSurface(s);
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The part of a picture worth a texture: its ink when a good share of it is margin, else all of
// it; `part` receives it as fractions of the whole.
SDL_Rect KeptPart(SDL_Surface* s, SDL_FRect& part) {
    part = {0, 0, 1, 1};
    const SDL_Rect ink = InkBounds(s);
    if (ink.w <= 0 || static_cast<long>(ink.w) * ink.h * 4 >= static_cast<long>(s->w) * s->h * 3) return {0, 0, s->w, s->h};
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    part = {static_cast<float>(ink.x) / w, static_cast<float>(ink.y) / h, static_cast<float>(ink.w) / w,
            static_cast<float>(ink.h) / h};
    return ink;
}

}  // namespace

SDL_Texture* PictureCache::Load(engine::PictureId picture, std::size_t& bytes, SDL_FRect& part) {
    const std::string& relative = assets_->PicturePath(picture);
    const std::string path = assets_->Resolve(relative).string();
    TakeDecoded();
    SDL_Surface* surface = nullptr;
    if (auto it = decoded_.find(path); it != decoded_.end()) {
        surface = it->second;
        decodedBytes_ -= SurfaceBytes(surface);
        decoded_.erase(it);
    } else {
        std::string head, error;
        if (!CheckPictureFile(path, head, error)) {
            log_.Write(engine::LogGroup::Content, "could not load picture " + path + ": " + error);
            return nullptr;
        }
        SDL_Texture* direct = nullptr;
        switch (LoadWebpTexture(renderer_, path, head, direct, error)) {
            case DirectLoad::Made:
                return KeepInkOf(direct, path, bytes, part);
            case DirectLoad::Failed:
                log_.Write(engine::LogGroup::Content, "could not load picture " + path + ": " + error);
                return nullptr;
            case DirectLoad::NotThisWay:
                break;
        }
        surface = DecodeCheckedPicture(path, head);
    }
    if (!surface) {
        log_.Write(engine::LogGroup::Content, "could not load picture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    const SDL_Rect keep = KeptPart(surface, part);
    SDL_Texture* texture = UploadPicture(renderer_, surface, &keep);
    bytes = static_cast<std::size_t>(keep.w) * static_cast<std::size_t>(keep.h) * 4;
    SDL_FreeSurface(surface);
    if (!texture) {
        log_.Write(engine::LogGroup::Content, "could not make a texture of picture " + path + ": " + SDL_GetError());
        return nullptr;
    }
    return texture;  // blended or copied as each drawing needs (see FrameRenderer)
}

SDL_Texture* PictureCache::KeepInkOf(SDL_Texture* decoded, const std::string& path, std::size_t& bytes, SDL_FRect& part) {
    Uint32 format = 0;
    int w = 0, h = 0;
    SDL_QueryTexture(decoded, &format, nullptr, &w, &h);
    part = {0, 0, 1, 1};
    bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    void* pixels = nullptr;
    int pitch = 0;
    if (!SDL_ISPIXELFORMAT_ALPHA(format) || SDL_LockTexture(decoded, nullptr, &pixels, &pitch) != 0) return decoded;
    // The software renderer's lock hands out the texture's own pixels, as they were decoded.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
    SDL_Texture* kept = decoded;
    if (view) {
        const SDL_Rect keep = KeptPart(view, part);
        if (keep.w != w || keep.h != h) {
            kept = UploadPicture(renderer_, view, &keep);
            bytes = static_cast<std::size_t>(keep.w) * static_cast<std::size_t>(keep.h) * 4;
        }
        SDL_FreeSurface(view);
    }
    SDL_UnlockTexture(decoded);
    if (kept == decoded) return decoded;
    SDL_DestroyTexture(decoded);
    if (!kept) log_.Write(engine::LogGroup::Content, "could not make a texture of picture " + path + ": " + SDL_GetError());
    return kept;
}

void PictureCache::Touch(engine::PictureId picture) {
    auto it = entries_.find(picture.id);
    if (it == entries_.end()) return;
    it->second.lastFrame = frame_;
    order_.splice(order_.begin(), order_, it->second.order);
}

SDL_Texture* PictureCache::Get(engine::PictureId picture, SDL_FRect* part) {
    if (!picture.Valid() || !assets_ || static_cast<std::size_t>(picture.id) >= assets_->PictureCount()) return nullptr;
    auto it = entries_.find(picture.id);
    if (it != entries_.end()) {
        Entry& e = it->second;
        e.lastFrame = frame_;
        order_.splice(order_.begin(), order_, e.order);
        if (part) *part = e.part;
        return e.texture;
    }
    if (failed_.contains(picture.id)) return nullptr;
    // Room first: decoding and uploading a view briefly holds it two or three times over, and
    // that should not come on top of a full budget.
    // (A picture decoded ahead holds its pixels already.)
    const std::string path = assets_->Resolve(assets_->PicturePath(picture)).string();
    TakeDecoded();
    if (!decoded_.contains(path)) MakeRoom(PixelBytesOf(path));
    std::size_t bytes = 0;
    SDL_FRect kept{0, 0, 1, 1};
    SDL_Texture* texture = Load(picture, bytes, kept);
    if (!texture) {
        failed_.insert(picture.id);
        return nullptr;
    }
    ++loads_;
    order_.push_front(picture.id);
    entries_.emplace(picture.id, Entry{texture, bytes, frame_, order_.begin(), kept});
    bytes_ += bytes;
    if (part) *part = kept;
    return texture;
}

void PictureCache::Trim() { MakeRoom(0); }

void PictureCache::MakeRoom(std::size_t incoming) {
    // What was decoded ahead and not drawn yet is a guess: it goes first.
    if (BytesHeld() + incoming > budget_) {
        TakeDecoded();
        FreeDecoded();
    }
    while (bytes_ + incoming > budget_ && !order_.empty()) {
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
