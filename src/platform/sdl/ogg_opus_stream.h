// Ogg Opus music decoded as it plays, a page at a time from its file (libogg finds the pages and
// packets, libopus decodes them): 48 kHz stereo, 16 bits,
// the stream's pre-skip dropped at the start and its end trimmed to the last page's granule
// position, so a loop starts again without a gap or a click. Mono and stereo streams (channel
// mapping 0, which is what the content build makes); anything else is refused at Open. A page
// whose checksum fails or a packet that does not decode stops the stream, with the reason in
// Fault(). One user at a time (the audio thread, under the mixer's lock).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <ogg/ogg.h>

#include "platform/sdl/opus_library.h"

namespace sdl {

class OggOpusStream {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    // Null when the file cannot be read or is not mono or stereo Ogg Opus, with why in `error`.
    static std::unique_ptr<OggOpusStream> Open(const OpusLibrary& opus, const std::filesystem::path& path,
                                               std::string& error);
    ~OggOpusStream();
    OggOpusStream(const OggOpusStream&) = delete;
    OggOpusStream& operator=(const OggOpusStream&) = delete;

    // Writes up to `frames` frames (interleaved channels) to `out`; with `loop` it starts again
    // from the beginning at the end. Fewer frames only at the end of a single play or on a fault.
    int Read(std::int16_t* out, int frames, bool loop);
    // Back to the first sample.
    void Rewind();
    // Empty while the stream is sound.
    const std::string& Fault() const { return fault_; }

private:
    enum class PageRead { Ok, End, Fault };

    OggOpusStream(const OpusLibrary& opus, std::FILE* file, std::string path);
    // The next page of the stream into page_ (libogg checks its checksum); pages of another
    // stream multiplexed into the file are passed over.
    PageRead ReadPage();
    // The next whole packet of the stream into packet_; false at its end or on a fault.
    bool NextPacket();
    // Decodes packets until some sound is ready in pcm_; false at the end or on a fault.
    bool DecodeNext();
    bool Fail(std::string why);

    const OpusLibrary& opus_;
    std::FILE* file_;
    std::string path_;
    OpusDecoder* decoder_ = nullptr;
    ogg_sync_state sync_{};
    ogg_stream_state stream_{};
    bool haveStream_ = false;
    ogg_page page_{};
    bool pageWaiting_ = false;  // page_ is read but not yet in stream_
    ogg_packet packet_{};
    long at_ = 0;         // where in the file the sync's next unread byte is
    long dataStart_ = 0;  // the first page after the headers
    int preSkip_ = 0;
    bool lastPage_ = false;  // the stream's last page is in
    std::int64_t lastGranule_ = -1;
    std::int64_t decoded_ = 0;  // samples decoded since the start, the pre-skip included
    int skip_ = 0;
    std::vector<std::int16_t> pcm_;
    int pcmAt_ = 0, pcmEnd_ = 0;  // frames of pcm_ not yet read
    std::int64_t readSinceRewind_ = 0;
    std::string fault_;
};

}  // namespace sdl
