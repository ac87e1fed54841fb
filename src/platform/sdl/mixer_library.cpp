/*
 * Looks up SDL_mixer's functions by name and stores them as pointers in a MixerLibrary, the table
 * through which callers reach the library.
 */
#include "platform/sdl/mixer_library.h"

#include "platform/sdl/run_time_library.h"

namespace sdl {

const MixerLibrary* MixerLibrary::Load(std::string& error) {
    return LoadOnce<MixerLibrary>(
        "libSDL2_mixer-2.0.so.0",
        [](FunctionBinder& bind, MixerLibrary& m) {
            // The chain stops at the first name that does not bind, so the result is true only
            // with every pointer filled. A pointer added to the struct needs its bind here, since
            // the struct gives it no default.
            return bind(m.Init, "Mix_Init") && bind(m.Quit, "Mix_Quit") && bind(m.OpenAudio, "Mix_OpenAudio") &&
                   bind(m.CloseAudio, "Mix_CloseAudio") && bind(m.AllocateChannels, "Mix_AllocateChannels") &&
                   bind(m.ReserveChannels, "Mix_ReserveChannels") && bind(m.LoadWAV_RW, "Mix_LoadWAV_RW") &&
                   bind(m.FreeChunk, "Mix_FreeChunk") && bind(m.PlayChannelTimed, "Mix_PlayChannelTimed") &&
                   bind(m.Volume, "Mix_Volume") && bind(m.HaltChannel, "Mix_HaltChannel") &&
                   bind(m.Playing, "Mix_Playing") && bind(m.Pause, "Mix_Pause") && bind(m.Resume, "Mix_Resume") &&
                   bind(m.GetChunk, "Mix_GetChunk") && bind(m.QuerySpec, "Mix_QuerySpec") &&
                   bind(m.HookMusic, "Mix_HookMusic");
        },
        error);
}

}  // namespace sdl
