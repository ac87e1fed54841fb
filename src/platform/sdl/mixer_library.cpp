#include "platform/sdl/mixer_library.h"

#include <SDL_loadso.h>

#include <mutex>

namespace sdl {

namespace {

constexpr const char* kLibraryFile = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary functions{};
    bool ok = false;
    std::string error;
};

template <class F>
bool Bind(void* library, F& function, const char* name, std::string& error) {
    function = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!function) error = std::string("SDL_mixer has no ") + name;
    return function != nullptr;
}

Loaded LoadOnce() {
    Loaded l;
    // Kept loaded for the life of the program: its audio thread may outlive any one user.
    void* library = SDL_LoadObject(kLibraryFile);
    if (!library) {
        l.error = std::string("could not load ") + kLibraryFile + ": " + SDL_GetError();
        return l;
    }
    MixerLibrary& m = l.functions;
    l.ok = Bind(library, m.Init, "Mix_Init", l.error) && Bind(library, m.Quit, "Mix_Quit", l.error) &&
           Bind(library, m.OpenAudio, "Mix_OpenAudio", l.error) && Bind(library, m.CloseAudio, "Mix_CloseAudio", l.error) &&
           Bind(library, m.AllocateChannels, "Mix_AllocateChannels", l.error) &&
           Bind(library, m.ReserveChannels, "Mix_ReserveChannels", l.error) &&
           Bind(library, m.LoadWAV_RW, "Mix_LoadWAV_RW", l.error) && Bind(library, m.FreeChunk, "Mix_FreeChunk", l.error) &&
           Bind(library, m.PlayChannelTimed, "Mix_PlayChannelTimed", l.error) &&
           Bind(library, m.Volume, "Mix_Volume", l.error) && Bind(library, m.HaltChannel, "Mix_HaltChannel", l.error) &&
           Bind(library, m.Playing, "Mix_Playing", l.error) && Bind(library, m.Pause, "Mix_Pause", l.error) &&
           Bind(library, m.Resume, "Mix_Resume", l.error) && Bind(library, m.GetChunk, "Mix_GetChunk", l.error) &&
           Bind(library, m.LoadMUS, "Mix_LoadMUS", l.error) && Bind(library, m.FreeMusic, "Mix_FreeMusic", l.error) &&
           Bind(library, m.PlayMusic, "Mix_PlayMusic", l.error) && Bind(library, m.HaltMusic, "Mix_HaltMusic", l.error) &&
           Bind(library, m.VolumeMusic, "Mix_VolumeMusic", l.error) &&
           Bind(library, m.PlayingMusic, "Mix_PlayingMusic", l.error) &&
           Bind(library, m.PauseMusic, "Mix_PauseMusic", l.error) && Bind(library, m.ResumeMusic, "Mix_ResumeMusic", l.error);
    return l;
}

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = LoadOnce(); });
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace sdl
