#include "video/VideoEncoder.h"

#if TICLES_VIDEO

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/core/Log.h"

namespace video {

namespace {

// Each segment starts with a key frame (also what a player seeks to).
constexpr double kSegmentSeconds = 0.5;
constexpr int kMaxLanes = 4;
// The converted frames waiting for the lanes, for each lane: 12 MB is 8 frames at 720p, enough
// to keep an encoder busy while the game draws the next ones. Each VP9 encoder holds about
// 100 MB of its own besides (measured at 720p), whatever the queue.
constexpr size_t kQueueBytesPerLane = 12u << 20;
// VP9's row threads help little beyond this many per encoder at 720p.
constexpr int kThreadsPerLane = 3;
// Video bit rate: the game's flat colours and particles stay clean at this rate at 720p.
constexpr int64_t kVideoBitRate = 6'000'000;
constexpr int64_t kAudioBitRate = 160'000;

std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

struct PacketList {
    std::vector<AVPacket*> packets;
    PacketList() = default;
    PacketList(const PacketList&) = delete;
    PacketList& operator=(const PacketList&) = delete;
    PacketList(PacketList&& o) noexcept : packets(std::move(o.packets)) {}
    PacketList& operator=(PacketList&& o) noexcept {
        packets.swap(o.packets);  // `o` frees what this held
        return *this;
    }
    ~PacketList() {
        for (AVPacket*& p : packets) av_packet_free(&p);
    }
};

// The partial file, written through a descriptor of our own rather than FFmpeg's file protocol,
// which opens the name with O_CREAT and would follow a link planted there to whatever it names.
struct PartFile {
    int fd = -1;
    AVIOContext* io = nullptr;

    // Creates `path` exclusively. A leftover of an export that was killed (a file, or a link:
    // unlink never follows one) is removed first; anything else in the way is an error.
    bool Open(const std::string& path, std::string& why) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            why = "cannot replace " + path + ": " + std::strerror(errno);
            return false;
        }
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            why = "cannot create " + path + ": " + std::strerror(errno);
            return false;
        }
        constexpr int kBuffer = 1 << 16;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
        io = buffer ? avio_alloc_context(buffer, kBuffer, 1, this, nullptr, Write, Seek) : nullptr;
        if (!io) {
            av_free(buffer);
            why = "out of memory";
            return false;
        }
        return true;
    }
    // Flushes and closes; the first failure of any write, the flush or the close, as an AVERROR.
    int Close() {
        int rc = 0;
        if (io) {
            avio_flush(io);
            rc = io->error;
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        if (fd >= 0 && ::close(fd) != 0 && rc == 0) rc = AVERROR(errno);
        fd = -1;
        return rc;
    }
    ~PartFile() { Close(); }

    static int Write(void* opaque, uint8_t* buf, int size) {
        auto* self = static_cast<PartFile*>(opaque);
        int done = 0;
        while (done < size) {
            ssize_t n = ::write(self->fd, buf + done, static_cast<size_t>(size - done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return AVERROR(errno);
            done += static_cast<int>(n);
        }
        return done;
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<PartFile*>(opaque);
        if (whence == AVSEEK_SIZE) {
            struct stat st {};
            return ::fstat(self->fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : AVERROR(errno);
        }
        off_t at = ::lseek(self->fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
    }
};

// One encoder with its own thread, taking whole segments.
struct Lane {
    AVCodecContext* enc = nullptr;
    std::deque<AVFrame*> frames;  // converted frames waiting, in order; null ends a segment
    std::thread thread;
    ~Lane() {
        for (AVFrame*& f : frames) av_frame_free(&f);
        avcodec_free_context(&enc);
    }
};

}  // namespace

struct VideoEncoder::Impl {
    VideoSettings s;
    std::string file, part;
    PartFile partFile;
    int segmentFrames = 30;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* aenc = nullptr;
    AVStream* vstream = nullptr;
    AVStream* astream = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* aframe = nullptr;
    AVAudioFifo* fifo = nullptr;
    std::vector<std::unique_ptr<Lane>> lanes;
    int64_t framesIn = 0, audioPts = 0;
    size_t maxQueued = 2;  // frames waiting in all lanes together (kQueueBytesPerLane each)
    bool finished = false;

    // Shared by the game's thread, the lanes and the writer; `changed` wakes all of them.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<float>> audio;  // for the writer
    std::map<int64_t, PacketList> done;    // finished segments by index, for the writer
    std::vector<AVFrame*> spare;           // converted frames free for the next ticks
    size_t queued = 0;                     // frames waiting in the lanes' queues
    int64_t segmentsQueued = 0;            // segments closed by the game's thread
    int64_t segmentsWritten = 0;
    bool closing = false;
    bool lanesDone = false;  // every lane has ended
    std::string error;       // the first failure
    std::thread writer;

    ~Impl() {
        Stop();
        if (fmt) fmt->pb = nullptr;  // `out` owns it
        partFile.Close();
        avformat_free_context(fmt);
        lanes.clear();
        for (AVFrame*& f : spare) av_frame_free(&f);
        avcodec_free_context(&aenc);
        sws_freeContext(sws);
        av_frame_free(&aframe);
        if (fifo) av_audio_fifo_free(fifo);
        if (!finished && !part.empty()) {
            std::error_code ec;
            std::filesystem::remove(part, ec);
        }
    }

    // Ends every thread: the lanes finish their queues, the writer writes what is done.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closing = true;
        }
        changed.notify_all();
        for (auto& lane : lanes)
            if (lane->thread.joinable()) lane->thread.join();
        {
            std::lock_guard<std::mutex> lock(mutex);
            lanesDone = true;
        }
        changed.notify_all();
        if (writer.joinable()) writer.join();
    }

    bool Fail(const std::string& why) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (error.empty()) error = why;
        }
        changed.notify_all();  // whoever waits for room or work stops waiting
        return false;
    }
    bool Failed() {
        std::lock_guard<std::mutex> lock(mutex);
        return !error.empty();
    }

    AVCodecContext* OpenVideo(const AVCodec* codec, int threads, std::string& why) {
        AVCodecContext* c = avcodec_alloc_context3(codec);
        c->width = s.width;
        c->height = s.height;
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->time_base = AVRational{1, s.fps};
        c->framerate = AVRational{s.fps, 1};
        c->gop_size = segmentFrames;  // the segments force theirs; no others in between
        c->bit_rate = kVideoBitRate;
        c->thread_count = threads;
        // swscale's RGB to YUV uses the BT.601 matrix in the limited range: say so in the file.
        c->colorspace = AVCOL_SPC_SMPTE170M;
        c->color_range = AVCOL_RANGE_MPEG;
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // Real-time settings, and no look-ahead: each frame gives its packet at once, so a
        // segment is complete when its last frame is encoded.
        av_opt_set(c->priv_data, "deadline", "realtime", 0);
        av_opt_set_int(c->priv_data, "cpu-used", 8, 0);
        av_opt_set_int(c->priv_data, "lag-in-frames", 0, 0);
        av_opt_set_int(c->priv_data, "auto-alt-ref", 0, 0);
        av_opt_set_int(c->priv_data, "row-mt", 1, 0);
        av_opt_set_int(c->priv_data, "tile-columns", 2, 0);
        // A constant rate over a one-second buffer: the default variable rate let a busy run
        // (a screen full of balls and particles) reach three times the target.
        c->rc_min_rate = c->rc_max_rate = kVideoBitRate;
        c->rc_buffer_size = static_cast<int>(kVideoBitRate);
        int rc = avcodec_open2(c, codec, nullptr);
        if (rc < 0) {
            why = std::string("cannot start the ") + codec->name + " encoder: " + AvError(rc);
            avcodec_free_context(&c);
        }
        return c;
    }

    bool Setup() {
        segmentFrames = std::max(1, static_cast<int>(s.fps * kSegmentSeconds + 0.5));
        const size_t frameBytes = static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 3 / 2;
        const int laneCount = std::clamp(s.lanes, 1, kMaxLanes);
        maxQueued = std::max<size_t>(
            2, kQueueBytesPerLane * static_cast<size_t>(laneCount) / std::max<size_t>(1, frameBytes));
        int rc = avformat_alloc_output_context2(&fmt, nullptr, "webm", nullptr);
        if (rc < 0 || !fmt) return Fail("this FFmpeg cannot write WebM: " + AvError(rc));

        const AVCodec* vcodec = avcodec_find_encoder_by_name("libvpx-vp9");
        if (!vcodec) vcodec = avcodec_find_encoder_by_name("libvpx");
        if (!vcodec) return Fail("this FFmpeg has no VP9 or VP8 encoder (libvpx)");
        const AVCodec* acodec = avcodec_find_encoder_by_name("libopus");
        if (!acodec) return Fail("this FFmpeg has no Opus encoder (libopus)");

        const int threads =
            s.threads > 0 ? std::max(1, s.threads / laneCount)
                          : std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / laneCount, 1,
                                       kThreadsPerLane);
        for (int i = 0; i < laneCount; ++i) {
            std::string why;
            auto lane = std::make_unique<Lane>();
            lane->enc = OpenVideo(vcodec, threads, why);
            if (!lane->enc) return Fail(why);
            lanes.push_back(std::move(lane));
        }

        aenc = avcodec_alloc_context3(acodec);
        aenc->sample_rate = s.sampleRate;
        aenc->sample_fmt = AV_SAMPLE_FMT_FLT;
        av_channel_layout_default(&aenc->ch_layout, 2);
        aenc->bit_rate = kAudioBitRate;
        aenc->time_base = AVRational{1, s.sampleRate};
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER) aenc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((rc = avcodec_open2(aenc, acodec, nullptr)) < 0)
            return Fail("cannot start the Opus encoder at " + std::to_string(s.sampleRate) +
                        " Hz: " + AvError(rc));

        vstream = avformat_new_stream(fmt, nullptr);
        astream = avformat_new_stream(fmt, nullptr);
        if (!vstream || !astream) return Fail("out of memory");
        avcodec_parameters_from_context(vstream->codecpar, lanes[0]->enc);
        avcodec_parameters_from_context(astream->codecpar, aenc);
        vstream->time_base = lanes[0]->enc->time_base;
        vstream->avg_frame_rate = lanes[0]->enc->framerate;
        astream->time_base = aenc->time_base;

        sws = sws_getContext(s.width, s.height, AV_PIX_FMT_RGBA, s.width, s.height, AV_PIX_FMT_YUV420P,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
        aframe = av_frame_alloc();
        fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLT, 2, aenc->frame_size > 0 ? aenc->frame_size * 4 : 4096);
        if (!sws || !aframe || !fifo) return Fail("out of memory");

        std::string why;
        if (!partFile.Open(part, why)) return Fail(why);
        fmt->pb = partFile.io;
        fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
        if ((rc = avformat_write_header(fmt, nullptr)) < 0)
            return Fail("cannot write " + part + ": " + AvError(rc));
        return true;
    }

    // --- The lanes ---

    // Sends one frame (null: the end) and collects the packets it gives.
    bool EncodeInto(AVCodecContext* enc, AVFrame* frame, PacketList& out) {
        int rc = avcodec_send_frame(enc, frame);
        if (rc < 0) return Fail(std::string(enc->codec->name) + " refused a frame: " + AvError(rc));
        for (;;) {
            AVPacket* p = av_packet_alloc();
            if (!p) return Fail("out of memory");
            rc = avcodec_receive_packet(enc, p);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
                av_packet_free(&p);
                return true;
            }
            if (rc < 0) {
                av_packet_free(&p);
                return Fail(std::string(enc->codec->name) + " failed: " + AvError(rc));
            }
            out.packets.push_back(p);
        }
    }

    void RunLane(Lane& lane, int index) {
        int64_t segment = index;
        PacketList packets;
        for (;;) {
            AVFrame* frame = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return !lane.frames.empty() || closing; });
                if (lane.frames.empty()) break;
                frame = lane.frames.front();
                lane.frames.pop_front();
                if (frame) --queued;
            }
            changed.notify_all();  // room for the game's thread
            bool ok = !Failed();
            if (frame) {
                if (ok) EncodeInto(lane.enc, frame, packets);
                GiveSpare(frame);
                continue;
            }
            // The end of a segment: hand its packets to the writer.
            {
                std::lock_guard<std::mutex> lock(mutex);
                done.emplace(segment, std::move(packets));
            }
            changed.notify_all();
            packets = PacketList();
            segment += static_cast<int64_t>(lanes.size());
        }
    }

    // Converted frames are used again rather than freed: a fresh 1.4 MB frame per tick,
    // freed on another thread, leaves the heap fragmented and growing for the whole export.
    AVFrame* TakeSpare() {
        std::lock_guard<std::mutex> lock(mutex);
        if (spare.empty()) return nullptr;
        AVFrame* f = spare.back();
        spare.pop_back();
        return f;
    }
    void GiveSpare(AVFrame* f) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (spare.size() < maxQueued + lanes.size()) {
                spare.push_back(f);
                return;
            }
        }
        av_frame_free(&f);
    }

    // --- The writer ---

    bool Write(AVPacket* p, AVCodecContext* enc, AVStream* stream) {
        av_packet_rescale_ts(p, enc->time_base, stream->time_base);
        p->stream_index = stream->index;
        int rc = av_interleaved_write_frame(fmt, p);
        if (rc < 0) return Fail("cannot write " + part + ": " + AvError(rc));
        return true;
    }

    bool EncodeAudio(AVFrame* frame) {
        PacketList packets;
        if (!EncodeInto(aenc, frame, packets)) return false;
        for (AVPacket* p : packets.packets)
            if (!Write(p, aenc, astream)) return false;
        return true;
    }

    // Encodes whole Opus frames from the queue; `flush` pads the last partial one with silence.
    bool DrainAudio(bool flush) {
        const int n = aenc->frame_size > 0 ? aenc->frame_size : 960;
        while (av_audio_fifo_size(fifo) >= n || (flush && av_audio_fifo_size(fifo) > 0)) {
            av_frame_unref(aframe);
            aframe->format = AV_SAMPLE_FMT_FLT;
            aframe->nb_samples = n;
            aframe->sample_rate = s.sampleRate;
            av_channel_layout_default(&aframe->ch_layout, 2);
            if (av_frame_get_buffer(aframe, 0) < 0) return Fail("out of memory");
            int got = av_audio_fifo_read(fifo, reinterpret_cast<void**>(aframe->data), n);
            if (got < n)
                std::memset(aframe->data[0] + got * 2 * sizeof(float), 0, (n - got) * 2 * sizeof(float));
            aframe->pts = audioPts;
            audioPts += n;
            if (!EncodeAudio(aframe)) return false;
        }
        return true;
    }

    void RunWriter() {
        bool ok = true;
        for (;;) {
            std::vector<float> samples;
            PacketList segment;
            bool haveSamples = false, haveSegment = false;
            {
                std::unique_lock<std::mutex> lock(mutex);
                auto ready = [&] { return !audio.empty() || done.count(segmentsWritten) > 0; };
                changed.wait(lock, [&] { return ready() || (closing && lanesDone); });
                if (!audio.empty()) {
                    samples = std::move(audio.front());
                    audio.pop_front();
                    haveSamples = true;
                } else if (auto it = done.find(segmentsWritten); it != done.end()) {
                    segment = std::move(it->second);
                    done.erase(it);
                    ++segmentsWritten;
                    haveSegment = true;
                } else {
                    break;  // closing, and nothing more will come
                }
            }
            changed.notify_all();
            ok = ok && !Failed();
            if (!ok) continue;  // after a failure the rest is dropped: the file will be removed
            if (haveSamples) {
                void* data[1] = {samples.data()};
                int frames = static_cast<int>(samples.size() / 2);
                if (av_audio_fifo_write(fifo, data, frames) < frames) ok = Fail("out of memory");
                if (ok) ok = DrainAudio(false);
            } else if (haveSegment) {
                // Back from the lane's own timeline (its segments numbered one after another) to
                // the video's.
                const int64_t index = segmentsWritten - 1;
                const int64_t lanesN = static_cast<int64_t>(lanes.size());
                const int64_t shift = (index - index / lanesN) * segmentFrames;
                for (AVPacket* p : segment.packets) {
                    if (p->pts != AV_NOPTS_VALUE) p->pts += shift;
                    if (p->dts != AV_NOPTS_VALUE) p->dts += shift;
                    if (ok) ok = Write(p, lanes[0]->enc, vstream);
                }
            }
        }
        if (ok && !Failed()) ok = DrainAudio(true) && EncodeAudio(nullptr);
    }

    // --- The game's thread ---

    void Queue(AVFrame* frame) {
        Lane& lane =
            *lanes[static_cast<size_t>((framesIn / segmentFrames) % static_cast<int64_t>(lanes.size()))];
        bool last = (framesIn + 1) % segmentFrames == 0;
        std::unique_lock<std::mutex> lock(mutex);
        // A lane holds at most one segment and its end mark beyond the one it encodes, and the
        // lanes together no more than the queue's budget.
        changed.wait(lock, [&] {
            return (lane.frames.size() < static_cast<size_t>(segmentFrames) + 1 && queued < maxQueued) ||
                   !error.empty();
        });
        if (!error.empty()) {
            av_frame_free(&frame);
            return;
        }
        lane.frames.push_back(frame);
        ++queued;
        if (last) {
            lane.frames.push_back(nullptr);
            ++segmentsQueued;
        }
        ++framesIn;
        lock.unlock();
        changed.notify_all();
    }

    // The last, partial segment ends too.
    void CloseSegment() {
        if (framesIn % segmentFrames == 0) return;
        Lane& lane =
            *lanes[static_cast<size_t>((framesIn / segmentFrames) % static_cast<int64_t>(lanes.size()))];
        {
            std::lock_guard<std::mutex> lock(mutex);
            lane.frames.push_back(nullptr);
            ++segmentsQueued;
            framesIn += segmentFrames - framesIn % segmentFrames;
        }
        changed.notify_all();
    }
};

std::unique_ptr<VideoEncoder> VideoEncoder::Open(const std::string& file, const VideoSettings& settings) {
    auto impl = std::make_unique<Impl>();
    impl->s = settings;
    impl->file = file;
    impl->part = file + ".part";
    av_log_set_level(AV_LOG_ERROR);
    if (settings.width % 2 || settings.height % 2) {
        platform::Log::Error("cannot write the video " + file + ": the frame size must be even, not " +
                             std::to_string(settings.width) + "x" + std::to_string(settings.height));
        return nullptr;
    }
    if (!impl->Setup()) {
        platform::Log::Error("cannot write the video " + file + ": " + impl->error);
        return nullptr;
    }
    Impl* p = impl.get();
    for (size_t i = 0; i < p->lanes.size(); ++i)
        p->lanes[i]->thread = std::thread([p, i] { p->RunLane(*p->lanes[i], static_cast<int>(i)); });
    p->writer = std::thread([p] { p->RunWriter(); });
    return std::unique_ptr<VideoEncoder>(new VideoEncoder(std::move(impl)));
}

VideoEncoder::VideoEncoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoEncoder::~VideoEncoder() = default;

void VideoEncoder::Frame(const platform::Image& image, long long) {
    Impl& m = *impl_;
    if (image.width != m.s.width || image.height != m.s.height) {
        m.Fail("a frame of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
               " in a video of " + std::to_string(m.s.width) + "x" + std::to_string(m.s.height));
        return;
    }
    if (m.Failed()) return;
    AVFrame* frame = m.TakeSpare();
    if (!frame && (frame = av_frame_alloc())) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = m.s.width;
        frame->height = m.s.height;
        if (av_frame_get_buffer(frame, 0) < 0) av_frame_free(&frame);
    }
    if (!frame || av_frame_make_writable(frame) < 0) {
        av_frame_free(&frame);
        m.Fail("out of memory");
        return;
    }
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(image.pixels.data())};
    const int stride[1] = {m.s.width * 4};
    sws_scale(m.sws, src, stride, 0, m.s.height, frame->data, frame->linesize);
    // Each lane's encoder sees its own frames numbered without gaps: its rate control reads the
    // time between frames from them, and would otherwise spend the other lanes' share too.
    const int64_t segment = m.framesIn / m.segmentFrames;
    frame->pts =
        segment / static_cast<int64_t>(m.lanes.size()) * m.segmentFrames + m.framesIn % m.segmentFrames;
    // Each segment starts with a key frame, so that it decodes on its own.
    frame->pict_type = m.framesIn % m.segmentFrames == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    m.Queue(frame);
}

void VideoEncoder::Audio(const float* interleaved, int frames) {
    Impl& m = *impl_;
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        if (!m.error.empty()) return;
        m.audio.emplace_back(interleaved, interleaved + static_cast<size_t>(frames) * 2);
    }
    m.changed.notify_all();
}

bool VideoEncoder::Finish() {
    Impl& m = *impl_;
    if (m.finished) return true;
    m.CloseSegment();
    m.Stop();
    int rc = 0;
    if (m.error.empty() && m.segmentsWritten != m.segmentsQueued)
        m.error = "a segment of the video went missing";
    if (m.error.empty() && (rc = av_write_trailer(m.fmt)) < 0)
        m.error = "cannot write " + m.part + ": " + AvError(rc);
    m.fmt->pb = nullptr;
    if (m.error.empty() && (rc = m.partFile.Close()) < 0)
        m.error = "cannot write " + m.part + ": " + AvError(rc);
    if (m.error.empty()) {
        std::error_code ec;
        std::filesystem::rename(m.part, m.file, ec);
        if (ec) m.error = "cannot name it " + m.file + ": " + ec.message();
    }
    if (!m.error.empty()) {
        platform::Log::Error("no video written to " + m.file + ": " + m.error);
        return false;  // the destructor removes the .part file
    }
    m.finished = true;
    return true;
}

const std::string& VideoEncoder::file() const {
    return impl_->file;
}

}  // namespace video

#else  // built without FFmpeg's encoders: Open refuses

#include "platform/core/Log.h"

namespace video {

struct VideoEncoder::Impl {
    std::string file;
};

std::unique_ptr<VideoEncoder> VideoEncoder::Open(const std::string& file, const VideoSettings&) {
    platform::Log::Error("cannot write the video " + file +
                         ": this build has no video encoder (FFmpeg's libavcodec-dev, libavformat-dev and "
                         "libswscale-dev were missing; run scripts/deps and build again)");
    return nullptr;
}
VideoEncoder::VideoEncoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoEncoder::~VideoEncoder() = default;
void VideoEncoder::Frame(const platform::Image&, long long) {}
void VideoEncoder::Audio(const float*, int) {}
bool VideoEncoder::Finish() {
    return false;
}
const std::string& VideoEncoder::file() const {
    return impl_->file;
}

}  // namespace video

#endif
