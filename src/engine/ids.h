// Handles of content files the engine knows by path: pictures and audio clips. Paths are
// interned by Assets; back ends load the files on first use.
#pragma once

namespace engine {

struct PictureId {
    int id = -1;
    bool Valid() const { return id >= 0; }
    bool operator==(const PictureId&) const = default;
};

struct AudioClipId {
    int id = -1;
    bool Valid() const { return id >= 0; }
    bool operator==(const AudioClipId&) const = default;
};

}  // namespace engine
