#include "platform/sdl/ogg_opus_stream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace sdl {

namespace {

constexpr int kMaxPacketFrames = 5760;  // 120 ms, the longest an Opus packet lasts
constexpr std::uint8_t kContinued = 0x01, kFirst = 0x02, kLast = 0x04;
constexpr std::size_t kHeaderBytes = 27;

// Ogg's page checksum: CRC-32 with the polynomial 0x04c11db7, not reflected, starting at 0.
std::uint32_t PageCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t n) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    for (std::size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::unique_ptr<OggOpusStream> OggOpusStream::Open(const OpusLibrary& opus, const std::filesystem::path& path,
                                                   std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "could not open it";
        return nullptr;
    }
    std::unique_ptr<OggOpusStream> s(new OggOpusStream(opus, file, path.string()));
    auto refuse = [&](std::string why) {
        error = s->fault_.empty() ? std::move(why) : s->fault_;
        return nullptr;
    };
    if (s->ReadPage(s->page_) != PageRead::Ok || !(s->page_.flags & kFirst)) return refuse("not an Ogg file");
    s->serial_ = s->page_.serial;
    s->haveSerial_ = true;
    if (!s->NextPacket()) return refuse("not an Ogg file");
    const std::vector<std::uint8_t>& head = s->packet_;
    if (head.size() < 19 || std::memcmp(head.data(), "OpusHead", 8) != 0) return refuse("not an Ogg Opus file");
    if (head[8] >> 4 != 0) return refuse("an Opus header of a version this game does not read");
    const int channels = head[9];
    if (head[18] != 0 || channels < 1 || channels > 2)
        return refuse("more than two channels (only mono and stereo Opus play)");
    s->preSkip_ = head[10] | head[11] << 8;
    const auto gain = static_cast<std::int16_t>(head[16] | head[17] << 8);  // Q7.8 dB
    // The tags, which may span pages; the sound starts on the page after the one they end on.
    if (!s->NextPacket() || s->packet_.size() < 8 || std::memcmp(s->packet_.data(), "OpusTags", 8) != 0)
        return refuse("an Ogg Opus file without its tags header");
    s->dataStart_ = std::ftell(file);
    int status = 0;
    // Two channels whatever the stream has: libopus turns mono into both sides.
    s->decoder_ = opus.DecoderCreate(kRate, kChannels, &status);
    if (!s->decoder_) return refuse(std::string("the decoder would not start: ") + opus.StrError(status));
    if (gain != 0) opus.DecoderCtl(s->decoder_, OPUS_SET_GAIN_REQUEST, static_cast<opus_int32>(gain));
    s->pcm_.resize(static_cast<std::size_t>(kMaxPacketFrames * kChannels));
    s->Rewind();
    return s;
}

OggOpusStream::~OggOpusStream() {
    if (decoder_) opus_.DecoderDestroy(decoder_);
    std::fclose(file_);
}

bool OggOpusStream::Fail(std::string why) {
    if (fault_.empty()) fault_ = std::move(why);
    return false;
}

OggOpusStream::PageRead OggOpusStream::ReadPage(Page& page) {
    for (;;) {
        const long at = std::ftell(file_);
        std::uint8_t header[kHeaderBytes];
        const std::size_t got = std::fread(header, 1, kHeaderBytes, file_);
        if (got == 0 && std::feof(file_)) return PageRead::End;
        if (got < kHeaderBytes) {
            Fail("the file ends inside a page at byte " + std::to_string(at));
            return PageRead::Fault;
        }
        if (std::memcmp(header, "OggS", 4) != 0 || header[4] != 0) {
            Fail("no Ogg page at byte " + std::to_string(at));
            return PageRead::Fault;
        }
        page.lacing.resize(header[26]);
        if (std::fread(page.lacing.data(), 1, page.lacing.size(), file_) != page.lacing.size()) {
            Fail("the file ends inside a page at byte " + std::to_string(at));
            return PageRead::Fault;
        }
        std::size_t bodyBytes = 0;
        for (std::uint8_t l : page.lacing) bodyBytes += l;
        page.body.resize(bodyBytes);
        if (std::fread(page.body.data(), 1, bodyBytes, file_) != bodyBytes) {
            Fail("the file ends inside a page at byte " + std::to_string(at));
            return PageRead::Fault;
        }
        const std::uint32_t stored = Le32(header + 22);
        std::memset(header + 22, 0, 4);
        std::uint32_t crc = PageCrc(0, header, kHeaderBytes);
        crc = PageCrc(crc, page.lacing.data(), page.lacing.size());
        crc = PageCrc(crc, page.body.data(), page.body.size());
        if (crc != stored) {
            Fail("a damaged page at byte " + std::to_string(at) + " (its checksum does not match)");
            return PageRead::Fault;
        }
        page.flags = header[5];
        std::uint64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = granule << 8 | header[6 + i];
        page.granule = static_cast<std::int64_t>(granule);
        page.serial = Le32(header + 14);
        // Another logical stream multiplexed into the file is not ours to play.
        if (!haveSerial_ || page.serial == serial_) return PageRead::Ok;
    }
}

bool OggOpusStream::NextPacket() {
    packet_.clear();
    for (;;) {
        while (segment_ < page_.lacing.size()) {
            const std::uint8_t n = page_.lacing[segment_++];
            packet_.insert(packet_.end(), page_.body.begin() + static_cast<long>(bodyAt_),
                           page_.body.begin() + static_cast<long>(bodyAt_ + n));
            bodyAt_ += n;
            if (n < 255) return true;
        }
        if (lastPage_) return false;
        const bool midPacket = !packet_.empty();
        const PageRead read = ReadPage(page_);
        if (read == PageRead::Fault) return false;
        if (read == PageRead::End) return midPacket ? Fail("the file ends inside a packet") : false;
        segment_ = 0;
        bodyAt_ = 0;
        lastPage_ = page_.flags & kLast;
        if (((page_.flags & kContinued) != 0) != midPacket) return Fail("a page out of order (a packet's pieces do not join)");
    }
}

bool OggOpusStream::DecodeNext() {
    while (NextPacket()) {
        if (packet_.empty()) continue;  // nothing to decode (a lone zero lacing value)
        int n = opus_.Decode(decoder_, packet_.data(), static_cast<opus_int32>(packet_.size()), pcm_.data(),
                             kMaxPacketFrames, 0);
        if (n < 0) return Fail(std::string("a packet that does not decode: ") + opus_.StrError(n));
        const std::int64_t before = decoded_;
        decoded_ += n;
        // The last page's granule position says where the sound ends (the encoder's padding
        // after it is not part of it).
        if (lastPage_ && page_.granule >= 0)
            n = static_cast<int>(std::clamp<std::int64_t>(page_.granule - before, 0, n));
        const int drop = std::min(skip_, n);
        skip_ -= drop;
        pcmAt_ = drop;
        pcmEnd_ = n;
        if (pcmEnd_ > pcmAt_) return true;
    }
    return false;
}

void OggOpusStream::Rewind() {
    std::fseek(file_, dataStart_, SEEK_SET);
    std::clearerr(file_);
    opus_.DecoderCtl(decoder_, OPUS_RESET_STATE);
    page_.lacing.clear();  // kept, not freed: the audio thread allocates nothing once it runs
    page_.body.clear();
    segment_ = bodyAt_ = 0;
    lastPage_ = false;
    packet_.clear();
    decoded_ = 0;
    skip_ = preSkip_;
    pcmAt_ = pcmEnd_ = 0;
    readSinceRewind_ = 0;
}

int OggOpusStream::Read(std::int16_t* out, int frames, bool loop) {
    int written = 0;
    while (written < frames && fault_.empty()) {
        if (pcmAt_ == pcmEnd_ && !DecodeNext()) {
            if (!fault_.empty() || !loop) break;
            if (readSinceRewind_ == 0) {
                Fail("no sound in the file");
                break;
            }
            Rewind();
            continue;
        }
        const int n = std::min(frames - written, pcmEnd_ - pcmAt_);
        std::memcpy(out + static_cast<std::ptrdiff_t>(written) * kChannels,
                    pcm_.data() + static_cast<std::ptrdiff_t>(pcmAt_) * kChannels,
                    static_cast<std::size_t>(n) * kChannels * sizeof(std::int16_t));
        pcmAt_ += n;
        written += n;
        readSinceRewind_ += n;
    }
    return written;
}

}  // namespace sdl
