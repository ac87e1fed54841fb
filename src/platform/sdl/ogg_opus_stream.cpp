/*
 * Turns an Ogg Opus file into PCM on demand, each layer pulling from the one below: Read copies
 * frames out of pcm_, DecodeNext refills it from packets, NextPacket assembles those from pages,
 * and ReadPage cuts pages out of the file. Open runs the lower two over the headers, then sets up
 * the decoder and rewinds to the first page of sound, where every loop starts again. A false or
 * short result means either the end or a fault, and only fault_ tells them apart. Once set, fault_
 * stays, and Read gives nothing more.
 */
#include "platform/sdl/ogg_opus_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace sdl {

namespace {

constexpr int kMaxPacketFrames = 5760;  // 120 ms, the longest an Opus packet lasts
constexpr long kReadBytes = 4096;

bool Starts(const ogg_packet& packet, const char* magic) {
    return packet.bytes >= 8 && std::memcmp(packet.packet, magic, 8) == 0;
}

}  // namespace

OggOpusStream::OggOpusStream(const OpusLibrary& opus, std::FILE* file, std::string path)
    : opus_(opus), file_(file), path_(std::move(path)) {
    ogg_sync_init(&sync_);
}

std::unique_ptr<OggOpusStream> OggOpusStream::Open(const OpusLibrary& opus, const std::filesystem::path& path,
                                                   std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "could not open it";
        return nullptr;
    }
    // From here the object owns the file, so each refusal below closes it through the destructor,
    // which copes with a decoder or stream not yet made.
    std::unique_ptr<OggOpusStream> s(new OggOpusStream(opus, file, path.string()));
    // A fault met while reading, such as a damaged page, is more exact than the general reason and
    // takes its place.
    auto refuse = [&](std::string why) {
        error = s->fault_.empty() ? std::move(why) : s->fault_;
        return nullptr;
    };
    if (s->ReadPage() != PageRead::Ok || !ogg_page_bos(&s->page_)) return refuse("not an Ogg file");
    if (!s->NextPacket()) return refuse("not an Ogg file");
    const ogg_packet& head = s->packet_;
    if (head.bytes < 19 || !Starts(head, "OpusHead")) return refuse("not an Ogg Opus file");
    const unsigned char* h = head.packet;
    // Only the upper four bits, the major version, must be zero: versions 0 to 15 pass and 16 is
    // refused.
    if (h[8] >> 4 != 0) return refuse("an Opus header of a version this game does not read");
    const int channels = h[9];
    if (h[18] != 0 || channels < 1 || channels > 2) return refuse("more than two channels (only mono and stereo Opus play)");
    // Little-endian: bytes 0x38 0x01 give 56 + 256 = 312 frames to drop.
    s->preSkip_ = h[10] | h[11] << 8;
    const auto gain = static_cast<std::int16_t>(h[16] | h[17] << 8);  // Q7.8 dB
    // The tags, which may span pages; the sound starts on the page after the one they end on.
    if (!s->NextPacket() || !Starts(s->packet_, "OpusTags")) return refuse("an Ogg Opus file without its tags header");
    // at_ counts the pages handed out, not the bytes read; the file position itself may already be
    // up to a whole read further on.
    s->dataStart_ = s->at_;
    int status = 0;
    // Two channels whatever the stream has: libopus turns mono into both sides.
    s->decoder_ = opus.DecoderCreate(kRate, kChannels, &status);
    if (!s->decoder_) return refuse(std::string("the decoder would not start: ") + opus.StrError(status));
    // Set once: the decoder's gain outlasts the state reset in Rewind. 256 is 1 dB, and the signed
    // cast makes 0xFF00 -256, or -1 dB.
    if (gain != 0) opus.DecoderCtl(s->decoder_, OPUS_SET_GAIN_REQUEST, static_cast<opus_int32>(gain));
    s->pcm_.resize(static_cast<std::size_t>(kMaxPacketFrames * kChannels));
    s->Rewind();
    return s;
}

OggOpusStream::~OggOpusStream() {
    if (decoder_) opus_.DecoderDestroy(decoder_);
    if (haveStream_) ogg_stream_clear(&stream_);
    ogg_sync_clear(&sync_);
    std::fclose(file_);
}

bool OggOpusStream::Fail(std::string why) {
    // The first fault is kept, being the cause of those that follow.
    if (fault_.empty()) fault_ = std::move(why);
    return false;
}

OggOpusStream::PageRead OggOpusStream::ReadPage() {
    for (;;) {
        // Noted before the seek, which moves `returned` past whatever it skips; the fault message
        // depends on what stood here.
        const unsigned char* next = sync_.data + sync_.returned;
        const long unread = sync_.fill - sync_.returned;
        const long n = ogg_sync_pageseek(&sync_, &page_);
        if (n < 0) {
            // libogg skips what is not a whole page with a sound checksum: here that is damage.
            const bool pageThere = unread >= 4 && std::memcmp(next, "OggS", 4) == 0;
            Fail(pageThere ? "a damaged page at byte " + std::to_string(at_) + " (its checksum does not match)"
                           : "no Ogg page at byte " + std::to_string(at_));
            return PageRead::Fault;
        }
        if (n == 0) {
            char* buffer = ogg_sync_buffer(&sync_, kReadBytes);
            const std::size_t got = std::fread(buffer, 1, kReadBytes, file_);
            ogg_sync_wrote(&sync_, static_cast<long>(got));
            if (got > 0) continue;
            // With no more to read, an empty buffer means the file ended on a page boundary;
            // leftover bytes are a page cut short.
            if (unread == 0) return PageRead::End;
            Fail("the file ends inside a page at byte " + std::to_string(at_));
            return PageRead::Fault;
        }
        at_ += n;
        // Another logical stream multiplexed into the file is not ours to play.
        if (!haveStream_) {
            ogg_stream_init(&stream_, ogg_page_serialno(&page_));
            haveStream_ = true;
        } else if (ogg_page_serialno(&page_) != stream_.serialno) {
            continue;
        }
        pageWaiting_ = true;
        return PageRead::Ok;
    }
}

bool OggOpusStream::NextPacket() {
    for (;;) {
        if (pageWaiting_) {
            ogg_stream_pagein(&stream_, &page_);
            pageWaiting_ = false;
            // Noted as the page goes in, before its packets come out, so DecodeNext can trim every
            // packet that ends on it.
            if (ogg_page_eos(&page_)) {
                lastPage_ = true;
                lastGranule_ = ogg_page_granulepos(&page_);
            }
        }
        const int got = ogg_stream_packetout(&stream_, &packet_);
        if (got == 1) return true;
        if (got < 0) return Fail("a page out of order (a packet's pieces do not join)");
        if (lastPage_) return false;
        // Bytes still in the stream belong to a packet continued on the next page, so running out
        // of file now is a fault and not a plain end.
        const bool midPacket = stream_.body_fill > stream_.body_returned;
        const PageRead read = ReadPage();
        if (read == PageRead::Fault) return false;
        if (read == PageRead::End) return midPacket ? Fail("the file ends inside a packet") : false;
    }
}

bool OggOpusStream::DecodeNext() {
    while (NextPacket()) {
        if (packet_.bytes == 0) continue;  // nothing to decode (a lone zero lacing value)
        int n = opus_.Decode(decoder_, packet_.packet, static_cast<opus_int32>(packet_.bytes), pcm_.data(),
                             kMaxPacketFrames, 0);
        if (n < 0) return Fail(std::string("a packet that does not decode: ") + opus_.StrError(n));
        const std::int64_t before = decoded_;
        decoded_ += n;
        // The last page's granule position says where the sound ends (the encoder's padding
        // after it is not part of it).
        if (lastPage_ && lastGranule_ >= 0)
            n = static_cast<int>(std::clamp<std::int64_t>(lastGranule_ - before, 0, n));
        // The pre-skip may outlast a packet: with 312 to skip, a packet of 960 is read from frame
        // 312, while one of 120 is dropped whole and leaves 192.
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
    at_ = dataStart_;
    // Both keep their buffers: the audio thread allocates nothing once the loop has gone round.
    ogg_sync_reset(&sync_);
    // This also forgets the last page number, so going back to an earlier page does not count as a
    // page out of order.
    ogg_stream_reset(&stream_);
    pageWaiting_ = false;
    opus_.DecoderCtl(decoder_, OPUS_RESET_STATE);
    lastPage_ = false;
    lastGranule_ = -1;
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
            // A whole pass without a frame would repeat for ever, holding up the audio thread, so
            // it ends as a fault.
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
