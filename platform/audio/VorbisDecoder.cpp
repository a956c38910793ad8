/*
 * Decodes one Ogg Vorbis stream, from a path or from bytes in memory, into interleaved float
 * frames. Open records the source and the expected format, then Start builds a complete FFmpeg
 * chain in a fresh State; Rewind runs Start again. Read copies out of the current decoded frame
 * and calls Decode when it is used up, which pulls packets from the demuxer until the decoder
 * yields samples. After a failed Start there is no State, and Read returns 0. Without FFmpeg, Open
 * returns null.
 */
#include "platform/audio/VorbisDecoder.h"

#include <algorithm>
#include <cstring>

#if TICLES_FFMPEG_VORBIS
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}
#endif

namespace platform::audio_detail {

#if TICLES_FFMPEG_VORBIS

namespace {
constexpr int kIoBuffer = 1 << 15;
}

// One pass over the file: the demuxer, the decoder, and the frame being handed out.
struct VorbisDecoder::State {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;  // for bytes in memory
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    // Equal to nb_samples (both 0) on a fresh state, which makes the first Read call Decode.
    int used = 0;          // samples of `frame` handed out
    bool flushed = false;  // the demuxer has ended and the decoder was told
    bool ended = false;
    const std::vector<unsigned char>* bytes = nullptr;
    size_t pos = 0;

    // Also cleans up a half-built state when Start gives up early, since the FFmpeg free calls
    // accept null members. Closing the format leaves a caller-supplied AVIOContext alone, so it is
    // freed here, after the demuxer that uses it. The buffer is taken from io because FFmpeg may
    // have replaced the one Start allocated.
    ~State() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
    // Hands FFmpeg the next bytes, fewer near the end. With 40000 bytes and requests of 32768, the
    // calls return 32768, then 7232, then AVERROR_EOF.
    static int ReadBytes(void* user, uint8_t* to, int size) {
        auto* s = static_cast<State*>(user);
        size_t n = std::min(static_cast<size_t>(size), s->bytes->size() - s->pos);
        if (n == 0) return AVERROR_EOF;
        std::memcpy(to, s->bytes->data() + s->pos, n);
        s->pos += n;
        return static_cast<int>(n);
    }
    static int64_t Seek(void* user, int64_t offset, int whence) {
        auto* s = static_cast<State*>(user);
        auto size = static_cast<int64_t>(s->bytes->size());
        // A size query: it must not move the position.
        if (whence == AVSEEK_SIZE) return size;
        int64_t base = (whence & ~AVSEEK_FORCE) == SEEK_CUR   ? static_cast<int64_t>(s->pos)
                       : (whence & ~AVSEEK_FORCE) == SEEK_END ? size
                                                              : 0;
        int64_t to = base + offset;
        // Landing exactly on size is allowed, and the next read reports the end. Keeping pos
        // within size also stops the subtraction in ReadBytes from wrapping.
        if (to < 0 || to > size) return -1;
        s->pos = static_cast<size_t>(to);
        return to;
    }
};

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(const std::filesystem::path& path, int channels,
                                                   int rate) {
    std::unique_ptr<VorbisDecoder> d(new VorbisDecoder);
    d->path_ = path;
    d->channels_ = channels;
    d->rate_ = rate;
    if (!d->Start()) return nullptr;
    return d;
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(const std::vector<unsigned char>* bytes, int channels,
                                                   int rate) {
    std::unique_ptr<VorbisDecoder> d(new VorbisDecoder);
    d->bytes_ = bytes;
    d->channels_ = channels;
    d->rate_ = rate;
    if (!d->Start()) return nullptr;
    return d;
}

VorbisDecoder::~VorbisDecoder() = default;

// Builds into a local State and stores it only once everything has opened, so each early return
// frees what was made so far and leaves state_ null.
bool VorbisDecoder::Start() {
    state_.reset();
    if (channels_ < 1 || channels_ > 2) return false;
    // libsndfile has already said what is wrong with a bad file; FFmpeg says nothing.
    av_log_set_level(AV_LOG_QUIET);
    auto s = std::make_unique<State>();
    s->format = avformat_alloc_context();
    if (!s->format) return false;
    if (bytes_) {
        s->bytes = bytes_;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
        if (!buffer) return false;
        // FFmpeg keeps this State pointer for its callbacks. It stays valid when s moves into
        // state_, because only the unique_ptr moves, not the object.
        s->io = avio_alloc_context(buffer, kIoBuffer, 0, s.get(), &State::ReadBytes, nullptr, &State::Seek);
        if (!s->io) {
            // No AVIOContext owns the buffer yet, so the State destructor would not free it.
            av_free(buffer);
            return false;
        }
        s->format->pb = s->io;
    }
    const AVInputFormat* ogg = av_find_input_format("ogg");
    if (!ogg || avformat_open_input(&s->format, bytes_ ? nullptr : path_.c_str(), ogg, nullptr) < 0) {
        s->format = nullptr;  // freed by the failed open
        return false;
    }
    for (unsigned i = 0; i < s->format->nb_streams; ++i)
        if (s->format->streams[i]->codecpar->codec_id == AV_CODEC_ID_VORBIS) {
            s->stream = static_cast<int>(i);
            break;
        }
    if (s->stream < 0) return false;
    const AVCodecParameters* par = s->format->streams[s->stream]->codecpar;
    // Read neither resamples nor remixes, so a stream in another format is refused here.
    if (par->ch_layout.nb_channels != channels_ || par->sample_rate != rate_) return false;
    const AVCodec* vorbis = avcodec_find_decoder(AV_CODEC_ID_VORBIS);
    s->codec = vorbis ? avcodec_alloc_context3(vorbis) : nullptr;
    if (!s->codec || avcodec_parameters_to_context(s->codec, par) < 0) return false;
    s->codec->thread_count = 1;
    if (avcodec_open2(s->codec, vorbis, nullptr) < 0) return false;
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    if (!s->packet || !s->frame) return false;
    state_ = std::move(s);
    return true;
}

// Asks the decoder for a frame first and feeds it a packet only when it answers EAGAIN, as one
// packet need not give exactly one frame. On false the frame is left without samples and ended is
// set.
bool VorbisDecoder::Decode() {
    State& s = *state_;
    s.used = 0;
    av_frame_unref(s.frame);
    for (;;) {
        int r = avcodec_receive_frame(s.codec, s.frame);
        if (r == 0) {
            if (s.frame->format != AV_SAMPLE_FMT_FLTP || s.frame->ch_layout.nb_channels != channels_) {
                s.ended = true;  // never seen from the Vorbis decoder; no guessing at layouts
                return false;
            }
            if (s.frame->nb_samples > 0) return true;
            continue;
        }
        // Once flushed, the decoder gets no more input, so any result but a frame is the end.
        if (r != AVERROR(EAGAIN) || s.flushed) {
            s.ended = true;
            return false;
        }
        // The decoder wants more: the next packet of the song's stream, or the end.
        for (;;) {
            int got = av_read_frame(s.format, s.packet);
            if (got < 0) {
                // A null packet starts draining: the decoder hands out what it still holds, then
                // reports the end. A read error is handled the same way as the end of the file.
                avcodec_send_packet(s.codec, nullptr);
                s.flushed = true;
                break;
            }
            bool ours = s.packet->stream_index == s.stream;
            // A damaged packet is skipped, as libvorbis does.
            int sent = ours ? avcodec_send_packet(s.codec, s.packet) : 0;
            av_packet_unref(s.packet);
            if (ours && sent != AVERROR(EAGAIN)) break;
        }
    }
}

// Carries a partly used frame over between calls. With frames of 576 samples, a first request for
// 1000 takes 576 and then 424 of the next frame; the next call resumes at sample 424.
int64_t VorbisDecoder::Read(float* out, int64_t frames) {
    if (!state_) return 0;
    State& s = *state_;
    int64_t done = 0;
    while (done < frames) {
        // Testing ended before Decode keeps later calls from asking a finished decoder again.
        if (s.used >= s.frame->nb_samples && (s.ended || !Decode())) break;
        int64_t n = std::min<int64_t>(frames - done, s.frame->nb_samples - s.used);
        float* to = out + done * channels_;
        // The samples are planar, one array per channel, so mono is a straight copy and stereo has
        // to be interleaved.
        const auto* l = reinterpret_cast<const float*>(s.frame->extended_data[0]) + s.used;
        if (channels_ == 1) {
            std::memcpy(to, l, static_cast<size_t>(n) * sizeof(float));
        } else {
            const auto* r = reinterpret_cast<const float*>(s.frame->extended_data[1]) + s.used;
            for (int64_t i = 0; i < n; ++i) {
                to[2 * i] = l[i];
                to[2 * i + 1] = r[i];
            }
        }
        s.used += static_cast<int>(n);
        done += n;
    }
    return done;
}

bool VorbisDecoder::Rewind() {
    // Opened anew rather than seeked: a seek leaves the decoder's trimming of the first and last
    // packets to the demuxer's idea of where it landed, and a new pass must be the first one again.
    return Start();
}

#else  // built without FFmpeg: libsndfile reads every file

// Defined, though empty, because the unique_ptr destructor needs a complete type.
struct VorbisDecoder::State {};
std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(const std::filesystem::path&, int, int) {
    return nullptr;
}
std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(const std::vector<unsigned char>*, int, int) {
    return nullptr;
}
VorbisDecoder::~VorbisDecoder() = default;
int64_t VorbisDecoder::Read(float*, int64_t) {
    return 0;
}
bool VorbisDecoder::Rewind() {
    return false;
}

#endif

}  // namespace platform::audio_detail
