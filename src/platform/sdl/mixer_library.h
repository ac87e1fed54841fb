// SDL_mixer, loaded at run time (SDL_LoadObject) instead of by the dynamic loader at exec: the
// library brings two dozen others with it (a synthesiser, sound servers, GLib), and loading
// them before main() would hold up the first frame by several milliseconds. The desktop
// starts the load on another thread once its first frame is presented (MixerAudio::LoadAhead).
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace sdl {

struct MixerLibrary {
    int (*Init)(int flags);
    void (*Quit)();
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize);
    void (*CloseAudio)();
    int (*AllocateChannels)(int count);
    int (*ReserveChannels)(int count);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
    void (*FreeChunk)(Mix_Chunk* chunk);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*Volume)(int channel, int volume);
    int (*HaltChannel)(int channel);
    int (*Playing)(int channel);
    void (*Pause)(int channel);
    void (*Resume)(int channel);
    Mix_Chunk* (*GetChunk)(int channel);
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
    void (*HookMusic)(void (*mix)(void* data, Uint8* stream, int bytes), void* data);

    // The library's functions, loaded once (from any thread; later calls wait for the first).
    // Null when the library or one of its functions is missing, with the reason in `error`.
    static const MixerLibrary* Load(std::string& error);
};

}  // namespace sdl
