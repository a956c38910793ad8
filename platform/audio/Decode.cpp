#include "platform/audio/Decode.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/audio/VorbisDecoder.h"
#include "platform/core/Log.h"

namespace platform::audio_detail {

namespace {
// Frames per read from the file: the resampler costs about an eighth less per frame in blocks
// of this size than of 4096, and the output is the same.
constexpr int64_t kChunk = 16384;

// soxr's high quality (flat to 20 kHz, about 20 us per 1/60 s of 44.1 kHz stereo), on the
// calling thread, float frames in and out. Streams and decoded clips use the same one so that
// a song sounds the same whichever way it is loaded.
soxr_t NewResampler(int rate, int outRate, int channels, std::string& error) {
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t e = nullptr;
    soxr_t s = soxr_create(rate, outRate, static_cast<unsigned>(channels), &e, &io, &quality, &runtime);
    if (e) {
        error = std::string("resampler: ") + e;
        soxr_delete(s);
        return nullptr;
    }
    return s;
}

std::string FormatName(int format) {
    SF_FORMAT_INFO fi{};
    fi.format = format & SF_FORMAT_TYPEMASK;
    std::string major =
        sf_command(nullptr, SFC_GET_FORMAT_INFO, &fi, sizeof(fi)) == 0 && fi.name ? fi.name : "?";
    fi = {};
    fi.format = format & SF_FORMAT_SUBMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &fi, sizeof(fi)) == 0 && fi.name)
        major += std::string(" / ") + fi.name;
    return major;
}

// A header length past this many seconds is no length: libsndfile reports SF_COUNT_MAX when it
// cannot tell, and a corrupt header can claim anything.
constexpr int64_t kMaxHeaderSeconds = 7 * 24 * 3600;

// Ogg Vorbis of one or two channels: read with FFmpeg's decoder (see VorbisDecoder).
bool IsVorbis(const SF_INFO& info) {
    return (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG &&
           (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS && info.channels >= 1 && info.channels <= 2;
}

// libsndfile's reason for a failed open, in the player's words.
std::string OpenError() {
    switch (sf_error(nullptr)) {
        case SF_ERR_MALFORMED_FILE: return "a damaged or incomplete audio file";
        case SF_ERR_UNSUPPORTED_ENCODING: return "an audio encoding the game cannot play";
        default: return "not an audio file";
    }
}
}  // namespace

// Virtual I/O over a byte buffer, for sounds that are not files (tests, the decoder fuzzer).
struct SoundFile::Memory {
    std::vector<unsigned char> bytes;
    sf_count_t pos = 0;

    static sf_count_t Length(void* user) {
        return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size());
    }
    static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
        auto* m = static_cast<Memory*>(user);
        sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
        sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? size : 0;
        sf_count_t to = base + offset;
        if (to < 0 || to > size) return -1;
        m->pos = to;
        return to;
    }
    static sf_count_t ReadBytes(void* ptr, sf_count_t count, void* user) {
        auto* m = static_cast<Memory*>(user);
        sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
        sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - m->pos));
        if (n > 0) std::memcpy(ptr, m->bytes.data() + m->pos, static_cast<size_t>(n));
        m->pos += n;
        return n;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* user) { return static_cast<Memory*>(user)->pos; }
};

std::unique_ptr<SoundFile> SoundFile::Open(const std::filesystem::path& path, std::string& error) {
    if (!std::ifstream(path, std::ios::binary)) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return nullptr;
    }
    std::unique_ptr<SoundFile> f(new SoundFile);
    SF_INFO info{};
    {
        // The MP3 decoder prints notes of its own while libsndfile probes a file.
        Log::QuietStderr quiet;
        f->file_ = sf_open(path.c_str(), SFM_READ, &info);
    }
    if (!f->Finish(info, error)) return nullptr;
    if (IsVorbis(info)) f->OpenVorbis(&path);
    return f;
}

std::unique_ptr<SoundFile> SoundFile::OpenMemory(const void* data, size_t size, std::string& error) {
    std::unique_ptr<SoundFile> f(new SoundFile);
    f->memory_ = std::make_unique<Memory>();
    auto* bytes = static_cast<const unsigned char*>(data);
    f->memory_->bytes.assign(bytes, bytes + size);
    SF_VIRTUAL_IO io{&Memory::Length, &Memory::Seek, &Memory::ReadBytes, &Memory::Write, &Memory::Tell};
    SF_INFO info{};
    {
        Log::QuietStderr quiet;
        f->file_ = sf_open_virtual(&io, SFM_READ, &info, f->memory_.get());
    }
    if (!f->Finish(info, error)) return nullptr;
    if (IsVorbis(info)) f->OpenVorbis(nullptr);
    return f;
}

bool SoundFile::Finish(const SF_INFO& info, std::string& error) {
    if (!file_) {
        error = OpenError();
        return false;
    }
    info_ = {info.frames, true, info.samplerate, info.channels, FormatName(info.format)};
    if (info_.channels < 1 || info_.channels > 256 || info_.rate < 1) {
        error = "unusable header (" + std::to_string(info_.channels) + " channels at " +
                std::to_string(info_.rate) + " Hz)";
        return false;
    }
    if (info_.frames > kMaxHeaderSeconds * info_.rate) {
        info_.frames = 0;
        info_.lengthKnown = false;
    } else if (info_.frames <= 0) {
        error = "no audio in it";
        return false;
    }
    chatty_ = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    if (info_.channels > 2) {
        std::vector<int> map(static_cast<size_t>(info_.channels));
        if (sf_command(file_, SFC_GET_CHANNEL_MAP_INFO, map.data(), static_cast<int>(map.size() * sizeof(int))) !=
            SF_TRUE)
            map.clear();
        DownmixWeights(info_.channels, map, (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG, toLeft_, toRight_);
    }
    // Lossy decoders can overshoot full scale; the mixer clips the sum, so leave them be.
    sf_command(file_, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    return true;
}

void SoundFile::OpenVorbis(const std::filesystem::path* path) {
    vorbis_ = path ? VorbisDecoder::Open(*path, info_.channels, info_.rate)
                   : VorbisDecoder::Open(&memory_->bytes, info_.channels, info_.rate);
    // Should FFmpeg refuse what libsndfile took, libsndfile reads it.
    if (!vorbis_) return;
    sf_close(file_);
    file_ = nullptr;
}

SoundFile::~SoundFile() {
    if (file_) sf_close(file_);
}

int64_t SoundFile::Read(float* out, int64_t frames) {
    if (frames <= 0) return 0;
    std::optional<Log::QuietStderr> quiet;
    if (chatty_) quiet.emplace();
    if (vorbis_) return vorbis_->Read(out, frames);
    int ch = info_.channels;
    if (ch <= 2) return std::max<sf_count_t>(0, sf_readf_float(file_, out, frames));
    int64_t done = 0;
    while (done < frames) {
        int64_t want = std::min(frames - done, kChunk);
        wide_.resize(static_cast<size_t>(want * ch));
        int64_t got = std::max<sf_count_t>(0, sf_readf_float(file_, wide_.data(), want));
        for (int64_t i = 0; i < got; ++i) {
            const float* in = &wide_[static_cast<size_t>(i * ch)];
            float l = 0, r = 0;
            for (int c = 0; c < ch; ++c) {
                l += in[c] * toLeft_[static_cast<size_t>(c)];
                r += in[c] * toRight_[static_cast<size_t>(c)];
            }
            out[(done + i) * 2] = l;
            out[(done + i) * 2 + 1] = r;
        }
        done += got;
        if (got < want) break;
    }
    return done;
}

int64_t SoundFile::MeasureLength() {
    std::vector<float> scratch(static_cast<size_t>(kChunk * outChannels()));
    int64_t frames = 0;
    for (int64_t got; (got = Read(scratch.data(), kChunk)) > 0;) frames += got;
    Rewind();
    SetLength(frames);
    return frames;
}

void SoundFile::SetLength(int64_t frames) {
    info_.frames = frames;
    info_.lengthKnown = true;
}

void DownmixWeights(int channels, const std::vector<int>& map, bool vorbisOrder, std::vector<float>& left,
                    std::vector<float>& right) {
    const size_t n = static_cast<size_t>(channels);
    left.assign(n, 0.0f);
    right.assign(n, 0.0f);
    std::vector<int> layout = map;
    if (layout.size() != n) {
        // The layouts the formats define when the file names none.
        if (channels == 6)
            layout = vorbisOrder ? std::vector<int>{SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_RIGHT,
                                                   SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT,
                                                   SF_CHANNEL_MAP_LFE}
                                 : std::vector<int>{SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER,
                                                   SF_CHANNEL_MAP_LFE, SF_CHANNEL_MAP_REAR_LEFT,
                                                   SF_CHANNEL_MAP_REAR_RIGHT};
        else if (channels == 8)
            layout = vorbisOrder
                         ? std::vector<int>{SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_RIGHT,
                                            SF_CHANNEL_MAP_SIDE_LEFT, SF_CHANNEL_MAP_SIDE_RIGHT,
                                            SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT, SF_CHANNEL_MAP_LFE}
                         : std::vector<int>{SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER,
                                            SF_CHANNEL_MAP_LFE, SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT,
                                            SF_CHANNEL_MAP_SIDE_LEFT, SF_CHANNEL_MAP_SIDE_RIGHT};
        else
            layout.clear();
    }
    constexpr float kSide = 0.70710678f;  // -3 dB: centre and surrounds
    bool known = !layout.empty();
    for (size_t c = 0; c < layout.size() && known; ++c) {
        switch (layout[c]) {
            case SF_CHANNEL_MAP_LEFT:
            case SF_CHANNEL_MAP_FRONT_LEFT: left[c] = 1; break;
            case SF_CHANNEL_MAP_RIGHT:
            case SF_CHANNEL_MAP_FRONT_RIGHT: right[c] = 1; break;
            case SF_CHANNEL_MAP_CENTER:
            case SF_CHANNEL_MAP_FRONT_CENTER:
            case SF_CHANNEL_MAP_REAR_CENTER: left[c] = right[c] = kSide; break;
            case SF_CHANNEL_MAP_REAR_LEFT:
            case SF_CHANNEL_MAP_SIDE_LEFT: left[c] = kSide; break;
            case SF_CHANNEL_MAP_REAR_RIGHT:
            case SF_CHANNEL_MAP_SIDE_RIGHT: right[c] = kSide; break;
            case SF_CHANNEL_MAP_LFE: break;  // the mains carry the bass; a downmix leaves it out
            default: known = false;
        }
    }
    float sumL = 0, sumR = 0;
    for (size_t c = 0; c < n; ++c) {
        sumL += left[c];
        sumR += right[c];
    }
    if (!known || sumL <= 0 || sumR <= 0) {
        left.assign(n, 1.0f / static_cast<float>(n));
        right = left;
        return;
    }
    // Each side's weights sum to 1, so a full-scale file cannot clip.
    for (size_t c = 0; c < n; ++c) {
        left[c] /= sumL;
        right[c] /= sumR;
    }
}

bool SoundFile::Rewind() {
    if (vorbis_) return vorbis_->Rewind();
    return sf_seek(file_, 0, SEEK_SET) == 0;
}

int64_t ResampledLength(int64_t frames, int rate, int outRate) {
    if (rate == outRate) return frames;
    return std::llround(static_cast<double>(frames) * outRate / rate);
}

std::string CheckRates(int rate, int outRate) {
    // Up to 256 times either way: beyond that a "rate" is a corrupt header, not a recording.
    double ratio = static_cast<double>(outRate) / rate;
    if (rate < 1 || outRate < 1 || ratio > 256 || ratio < 1.0 / 256)
        return "sample rate " + std::to_string(rate) + " Hz cannot be converted to " +
               std::to_string(outRate) + " Hz";
    return {};
}

bool DecodeAll(SoundFile& file, int outRate, double maxSeconds, std::vector<float>& out, int64_t& outFrames,
               int64_t& sourceFrames, std::string& error) {
    const SoundInfo& info = file.info();
    error = CheckRates(info.rate, outRate);
    if (!error.empty()) return false;
    int ch = file.outChannels();
    auto maxFrames = static_cast<int64_t>(maxSeconds * info.rate);
    std::vector<float> raw;
    int64_t frames = 0;
    for (;;) {
        raw.resize(static_cast<size_t>((frames + kChunk) * ch));
        int64_t got = file.Read(raw.data() + frames * ch, kChunk);
        frames += got;
        if (got < kChunk) break;
        if (frames > maxFrames) {
            error = "longer than " + std::to_string(static_cast<int>(maxSeconds)) +
                    " s: too long to decode up front";
            return false;
        }
    }
    raw.resize(static_cast<size_t>(frames * ch));
    if (frames == 0) {
        error = "no audio in it";
        return false;
    }
    sourceFrames = frames;
    return Resample(std::move(raw), ch, info.rate, outRate, out, outFrames, error);
}

bool Resample(std::vector<float> in, int channels, int rate, int outRate, std::vector<float>& out,
              int64_t& outFrames, std::string& error) {
    int64_t frames = static_cast<int64_t>(in.size()) / channels;
    outFrames = ResampledLength(frames, rate, outRate);
    if (rate == outRate) {
        out = std::move(in);
        return true;
    }
    error = CheckRates(rate, outRate);
    if (!error.empty()) return false;
    out.assign(static_cast<size_t>(outFrames * channels), 0.0f);
    soxr_t s = NewResampler(rate, outRate, channels, error);
    if (!s) return false;
    const auto total = static_cast<size_t>(frames), wanted = static_cast<size_t>(outFrames);
    const auto ch = static_cast<size_t>(channels);
    size_t inDone = 0, outDone = 0;
    soxr_error_t e = nullptr;
    // A null input is the end of it: what the filter still holds then comes out.
    while (!e && outDone < wanted) {
        bool end = inDone == total;
        size_t used = 0, made = 0;
        e = soxr_process(s, end ? nullptr : in.data() + inDone * ch, total - inDone, &used,
                         out.data() + outDone * ch, wanted - outDone, &made);
        inDone += used;
        outDone += made;
        if (made == 0 && (end || used == 0)) {
            if (end) break;
            inDone = total;  // it takes no more: flush what it has
        }
    }
    soxr_delete(s);
    if (e) {
        error = std::string("resampling failed: ") + e;
        return false;
    }
    // Should the resampler fall a few frames short of the exact length, those stay silent.
    return true;
}

StreamSource::StreamSource(std::unique_ptr<SoundFile> file, int outRate) : file_(std::move(file)) {
    const SoundInfo& info = file_->info();
    channels_ = file_->outChannels();
    passFrames_ = ResampledLength(info.frames, info.rate, outRate);
    error_ = CheckRates(info.rate, outRate);
    if (!error_.empty()) return;
    if (passFrames_ < kMinStreamFrames) {
        // Each pass end rewinds the file and the resampler: a tiny pass would do that
        // thousands of times per fill. Such clips are decoded instead.
        error_ = "too short to stream (" + std::to_string(passFrames_) + " frames)";
        return;
    }
    if (info.rate != outRate) {
        src_ = NewResampler(info.rate, outRate, channels_, error_);
        if (src_) soxr_set_input_fn(src_, &StreamSource::Feed, this, static_cast<size_t>(kChunk));
    }
    feed_.resize(static_cast<size_t>(kChunk * channels_));
}

StreamSource::~StreamSource() {
    if (src_) soxr_delete(src_);
}

size_t StreamSource::Feed(void* self, const void** data, size_t requested) {
    auto* s = static_cast<StreamSource*>(self);
    *data = s->feed_.data();  // with 0 frames: the end of the input
    auto want = std::min<int64_t>(static_cast<int64_t>(requested), kChunk);
    return static_cast<size_t>(s->ReadFile(s->feed_.data(), want));
}

int64_t StreamSource::ReadPass(float* out, int64_t frames) {
    int64_t want = std::min(frames, passFrames_ - passDone_);
    if (want <= 0) return 0;
    int64_t got =
        src_ ? static_cast<int64_t>(soxr_output(src_, out, static_cast<size_t>(want))) : ReadFile(out, want);
    got = std::max<int64_t>(0, got);
    // The data ended before the header said it would (or is corrupt): the rest of the pass is silence.
    std::fill(out + got * channels_, out + want * channels_, 0.0f);
    passDone_ += want;
    return want;
}

int64_t StreamSource::ReadFile(float* out, int64_t frames) {
    // The end is final until the next pass: some decoders find more data after reporting
    // the end of a corrupt file, and a resampler that has flushed its tail takes no more input.
    if (fileDone_) return 0;
    int64_t got = file_->Read(out, frames);
    if (got < frames) fileDone_ = true;
    return got;
}

void StreamSource::Rewind() {
    file_->Rewind();
    fileDone_ = false;
    if (src_) {
        // A fresh signal for the next pass; the input function is set again to be sure it stays.
        soxr_clear(src_);
        soxr_set_input_fn(src_, &StreamSource::Feed, this, static_cast<size_t>(kChunk));
    }
    passDone_ = 0;
}

void StreamSource::Read(float* out, int64_t frames) {
    if (!ok()) {
        std::fill(out, out + frames * channels_, 0.0f);
        return;
    }
    while (frames > 0) {
        int64_t n = ReadPass(out, frames);
        if (n == 0) {
            Rewind();
            continue;
        }
        out += n * channels_;
        frames -= n;
    }
}

}  // namespace platform::audio_detail
