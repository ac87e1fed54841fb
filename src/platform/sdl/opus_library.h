// libopus, loaded at run time as SDL_mixer is (and after it: SDL_mixer brings it along, so the
// load costs nothing then). The music stream decodes with it directly: opusfile's way through
// the multistream decoder asks the processor for its features on every packet, which in a
// virtual machine costs more than the decoding, and dithers each sample on the way to 16 bits.
#pragma once

#include <opus.h>

#include <string>

namespace sdl {

struct OpusLibrary {
    OpusDecoder* (*DecoderCreate)(opus_int32 rate, int channels, int* error);
    void (*DecoderDestroy)(OpusDecoder* decoder);
    int (*Decode)(OpusDecoder* decoder, const unsigned char* data, opus_int32 bytes, opus_int16* pcm, int frames, int fec);
    int (*DecoderCtl)(OpusDecoder* decoder, int request, ...);
    const char* (*StrError)(int error);

    // Loaded once (from any thread; later calls wait for the first). Null when the library or
    // one of its functions is missing, with the reason in `error`.
    static const OpusLibrary* Load(std::string& error);
};

}  // namespace sdl
