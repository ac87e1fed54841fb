/*
 * Fills a table of pointers with the libopus functions that OggOpusStream decodes through.
 */
#include "platform/sdl/opus_library.h"

#include "platform/sdl/run_time_library.h"

namespace sdl {

const OpusLibrary* OpusLibrary::Load(std::string& error) {
    return LoadOnce<OpusLibrary>(
        "libopus.so.0",
        [](FunctionBinder& bind, OpusLibrary& o) {
            // One name that does not bind ends the chain with false, so no partly filled table
            // counts as loaded.
            return bind(o.DecoderCreate, "opus_decoder_create") && bind(o.DecoderDestroy, "opus_decoder_destroy") &&
                   bind(o.Decode, "opus_decode") && bind(o.DecoderCtl, "opus_decoder_ctl") &&
                   bind(o.StrError, "opus_strerror");
        },
        error);
}

}  // namespace sdl
