#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Stream.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr uint64_t kMask = Mixer::kRingFrames - 1;
constexpr int kFracBits = 32;
constexpr float kFracScale = 1.0f / 4294967296.0f;
constexpr float kZero[2] = {0, 0};
static_assert((Mixer::kRingFrames & (Mixer::kRingFrames - 1)) == 0, "the ring size must be a power of two");
}  // namespace

struct Mixer::Voice {
    // --- Shared with Mix, under mutex_ ---
    bool inUse = false;
    bool playing = false;
    const float* pcm = nullptr;  // decoded clip, or null
    audio_detail::StreamReader* stream = nullptr;
    int64_t frames = 0;  // clip length in its frames
    int channels = 1;
    double rateRatio = 1;  // clip frames per output frame at pitch 1
    uint64_t pos = 0;      // position in clip frames, 32.32 fixed point: exact and deterministic
    uint64_t step = 1ull << kFracBits;
    uint64_t streamBase = 0;  // reader frame of the current pass's first frame
    VoiceParams params;
    std::vector<float> ring[kChannels];
    int zeroRun =
        kRingFrames;  // zeros written since the voice went quiet; the ring is all zeros past kRingFrames

    // --- Frame loop only ---
    const VoiceOwner* owner = nullptr;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<audio_detail::StreamReader> reader;
};

Mixer::Mixer(int sampleRate) : rate_(sampleRate), left_(kMaxBlock), right_(kMaxBlock) {
    voices_.reserve(kMaxVoices);
    streams_.reserve(kMaxVoices);
    filling_.reserve(kMaxVoices);
    retired_.reserve(kMaxVoices);
}

Mixer::~Mixer() = default;

void Mixer::SetStep(Voice& v) {
    float pitch = std::clamp(v.params.pitch, 0.0f, kMaxPitch);
    if (!(pitch == pitch)) pitch = 1;  // NaN
    v.step = static_cast<uint64_t>(std::llround(static_cast<double>(pitch) * v.rateRatio * 4294967296.0));
}

int Mixer::AcquireVoice(const VoiceOwner* owner) {
    std::unique_ptr<Voice> fresh;
    {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < voices_.size(); ++i) {
            Voice& v = *voices_[i];
            if (v.inUse) continue;
            std::vector<float> rings[kChannels] = {std::move(v.ring[0]), std::move(v.ring[1])};
            v = Voice();
            for (int c = 0; c < kChannels; ++c) {
                std::fill(rings[c].begin(), rings[c].end(), 0.0f);
                v.ring[c] = std::move(rings[c]);
            }
            v.inUse = true;
            v.owner = owner;
            if (owner) v.params = owner->CurrentParams();
            return static_cast<int>(i);
        }
        if (voices_.size() == kMaxVoices) {
            Log::Error("audio: all " + std::to_string(kMaxVoices) +
                       " voices are taken; this source stays silent");
            return -1;
        }
    }
    // A new voice is built outside the mutex; only the push (no reallocation: reserved) is inside.
    fresh = std::make_unique<Voice>();
    for (auto& r : fresh->ring) r.assign(kRingFrames, 0.0f);
    fresh->inUse = true;
    fresh->owner = owner;
    if (owner) fresh->params = owner->CurrentParams();
    std::lock_guard lock(mutex_);
    if (voices_.size() == kMaxVoices) return -1;
    voices_.push_back(std::move(fresh));
    return static_cast<int>(voices_.size() - 1);
}

void Mixer::ReleaseVoice(int id) {
    std::shared_ptr<const AudioClip> clip;
    std::vector<std::shared_ptr<audio_detail::StreamReader>> readers;
    {
        std::lock_guard lock(mutex_);
        if (id < 0 || id >= static_cast<int>(voices_.size())) return;
        Voice& v = *voices_[id];
        v.inUse = false;
        v.playing = false;
        v.pcm = nullptr;
        v.stream = nullptr;
        v.owner = nullptr;
        clip = std::move(v.clip);
        if (v.reader) readers.push_back(std::move(v.reader));
    }
    Unregister(readers);
}

bool Mixer::Play(int id, const std::shared_ptr<const AudioClip>& clip) {
    if (id < 0 || id >= static_cast<int>(voices_.size()) || !clip) return false;
    std::shared_ptr<audio_detail::StreamReader> reader;
    if (clip->streamed()) {
        reader = clip->OpenStream();
        if (!reader) return false;
        reader->Fill(audio_detail::StreamReader::kCapacity /
                     4);  // a clean start before the streaming thread takes over
    }
    std::shared_ptr<const AudioClip> oldClip;
    std::vector<std::shared_ptr<audio_detail::StreamReader>> old;
    {
        std::lock_guard lock(mutex_);
        Voice& v = *voices_[id];
        oldClip = std::move(v.clip);
        if (v.reader) old.push_back(std::move(v.reader));
        v.clip = clip;
        v.reader = reader;
        v.pcm = clip->streamed() ? nullptr : clip->pcm().data();
        v.stream = reader.get();
        v.frames = clip->playFrames();
        v.channels = clip->playChannels();
        v.rateRatio = static_cast<double>(clip->playRate()) / rate_;
        if (v.owner) v.params = v.owner->CurrentParams();
        SetStep(v);
        v.pos = 0;
        v.streamBase = 0;
        v.playing = v.frames > 0;
        v.zeroRun = 0;
    }
    if (reader) {
        std::lock_guard lock(streamMutex_);
        streams_.push_back(reader);
    }
    Unregister(old);
    return true;
}

void Mixer::Stop(int id) {
    std::vector<std::shared_ptr<audio_detail::StreamReader>> old;
    {
        std::lock_guard lock(mutex_);
        if (id < 0 || id >= static_cast<int>(voices_.size())) return;
        Voice& v = *voices_[id];
        v.playing = false;
        v.pos = 0;
        v.stream = nullptr;
        if (v.reader) old.push_back(std::move(v.reader));
    }
    Unregister(old);
}

void Mixer::SyncParams() {
    {
        std::lock_guard lock(mutex_);
        for (auto& vp : voices_) {
            Voice& v = *vp;
            if (!v.inUse) continue;
            if (v.owner) {
                v.params = v.owner->CurrentParams();
                SetStep(v);
            }
            if (!v.playing && v.reader) {
                v.stream = nullptr;
                retired_.push_back(std::move(v.reader));
            }
        }
    }
    Unregister(retired_);
}

void Mixer::Unregister(std::vector<std::shared_ptr<audio_detail::StreamReader>>& readers) {
    if (readers.empty()) return;
    {
        std::lock_guard lock(streamMutex_);
        for (auto& r : readers) {
            auto it = std::find(streams_.begin(), streams_.end(), r);
            if (it != streams_.end()) streams_.erase(it);
        }
    }
    readers.clear();  // the last owner may be the streaming thread's copy; it frees the reader there
}

bool Mixer::IsPlaying(int id) const {
    std::lock_guard lock(mutex_);
    return id >= 0 && id < static_cast<int>(voices_.size()) && voices_[id]->playing;
}

double Mixer::Time(int id) const {
    std::lock_guard lock(mutex_);
    if (id < 0 || id >= static_cast<int>(voices_.size()) || !voices_[id]->playing) return 0;
    const Voice& v = *voices_[id];
    int clipRate = v.clip ? v.clip->playRate() : rate_;
    return static_cast<double>(v.pos) / 4294967296.0 / clipRate;
}

void Mixer::ReadOutput(int id, int channel, float* out, int n) const {
    n = std::clamp(n, 0, kRingFrames);
    std::lock_guard lock(mutex_);
    if (id < 0 || id >= static_cast<int>(voices_.size()) || channel < 0 || channel >= kChannels ||
        !voices_[id]->inUse) {
        std::fill(out, out + n, 0.0f);
        return;
    }
    const std::vector<float>& ring = voices_[id]->ring[channel];
    const auto delay = static_cast<uint64_t>(std::min(readDelay_, kRingFrames - n));
    uint64_t start =
        mixed_ - delay - static_cast<uint64_t>(n);  // before the first block these slots still hold zeros
    // In at most two pieces around the ring's end.
    const auto at = static_cast<size_t>(start & kMask);
    const size_t first = std::min(static_cast<size_t>(n), static_cast<size_t>(kRingFrames) - at);
    std::copy_n(ring.data() + at, first, out);
    std::copy_n(ring.data(), static_cast<size_t>(n) - first, out + first);
}

int Mixer::voicesInUse() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& v : voices_) n += v->inUse ? 1 : 0;
    return n;
}

uint64_t Mixer::framesMixed() const {
    std::lock_guard lock(mutex_);
    return mixed_;
}

void Mixer::FillStreams() {
    std::lock_guard fill(fillMutex_);
    {
        std::lock_guard lock(streamMutex_);
        filling_ = streams_;  // capacity reserved: no allocation
    }
    for (auto& r : filling_) r->Fill();
    filling_.clear();
}

bool Mixer::StreamsReady(int frames) const {
    std::lock_guard lock(mutex_);
    for (const auto& vp : voices_) {
        const Voice& v = *vp;
        if (!v.inUse || !v.playing || !v.stream) continue;
        // The last frame read: the one after the final position, for the interpolation.
        const uint64_t last =
            v.streamBase + ((v.pos + v.step * static_cast<uint64_t>(frames)) >> kFracBits) + 1;
        if (v.stream->produced() <= last) return false;
    }
    return true;
}

void Mixer::Mix(float* out, int frames) {
    if (paused_.load(std::memory_order_relaxed)) {
        std::fill(out, out + frames * kChannels, 0.0f);
        return;
    }
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        int n = std::min(frames, kMaxBlock);
        MixBlock(out, n);
        out += n * kChannels;
        frames -= n;
    }
}

namespace {

// The inner loop: renders while both interpolation points lie in a contiguous run of frames,
// clip frames [first, limit) stored from `base`. Returns the next output index.
template <uint64_t CH>
int RenderRun(const float* base, uint64_t first, uint64_t limit, uint64_t& pos, uint64_t step, float gain,
              float* left, float* right, int i, int frames) {
    for (; i < frames; ++i) {
        const uint64_t idx = pos >> kFracBits;
        if (idx + 1 >= limit) break;
        const float* a = base + (idx - first) * CH;
        const float frac = static_cast<float>(pos & 0xffffffffu) * kFracScale;
        const float l = a[0] + (a[CH] - a[0]) * frac;
        const float r = CH == 2 ? a[1] + (a[CH + 1] - a[1]) * frac : l;
        left[i] = l * gain;
        right[i] = r * gain;
        pos += step;
    }
    return i;
}

// RenderRun at a step of exactly one frame (pitch 1 at the clip's rate): the fraction stays
// what it is and the frames follow one another, so the loop runs over plain arrays (and
// vectorises) with the same arithmetic per sample.
template <uint64_t CH>
int RenderRunUnit(const float* base, uint64_t first, uint64_t limit, uint64_t& pos, float gain, float* left,
                  float* right, int i, int frames) {
    const uint64_t idx = pos >> kFracBits;
    if (idx + 1 >= limit) return i;
    const int n = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(frames - i), limit - 1 - idx));
    const float frac = static_cast<float>(pos & 0xffffffffu) * kFracScale;
    const float* a = base + (idx - first) * CH;
    for (int k = 0; k < n; ++k) {
        const float* p = a + static_cast<uint64_t>(k) * CH;
        const float l = p[0] + (p[CH] - p[0]) * frac;
        const float r = CH == 2 ? p[1] + (p[CH + 1] - p[1]) * frac : l;
        left[i + k] = l * gain;
        right[i + k] = r * gain;
    }
    pos += static_cast<uint64_t>(n) << kFracBits;
    return i + n;
}

}  // namespace

// Linear interpolation between clip frames: at pitch 1 the fraction stays 0 and the clip's
// samples come out exactly. Decoded and streamed clips share the inner loop; only the ends
// of runs (the clip's last frame, the ring's wrap, the decoder's head) take the slow path.
void Mixer::Render(Voice& v, float* left, float* right, int frames) {
    float gain = std::clamp(v.params.volume, 0.0f, 1.0f);
    if (!(gain == gain)) gain = 0;  // NaN
    const uint64_t len = static_cast<uint64_t>(v.frames);
    const uint64_t lenFixed = len << kFracBits;
    const bool loop = v.params.loop;
    const uint64_t ch = static_cast<uint64_t>(v.channels);
    const uint64_t produced = v.stream ? v.stream->produced() : 0;
    constexpr uint64_t kRing = static_cast<uint64_t>(audio_detail::StreamReader::kCapacity);
    int i = 0;
    while (i < frames) {
        if (v.pos >= lenFixed) {
            if (!loop) {
                v.playing = false;
                v.pos = 0;
                break;
            }
            while (v.pos >= lenFixed) {
                v.pos -= lenFixed;
                v.streamBase += len;
            }
        }
        const uint64_t idx = v.pos >> kFracBits;
        const float* base;
        uint64_t limit;
        if (v.pcm) {
            base = v.pcm + idx * ch;
            limit = len;
        } else {
            const uint64_t at = v.streamBase + idx;
            if (at >= produced) break;  // the decoder is behind: hold, play silence
            base = v.stream->Frame(at);
            limit = std::min({len, idx + (kRing - (at & (kRing - 1))), produced - v.streamBase});
        }
        int j;
        if (v.step == 1ull << kFracBits)
            j = ch == 2 ? RenderRunUnit<2>(base, idx, limit, v.pos, gain, left, right, i, frames)
                        : RenderRunUnit<1>(base, idx, limit, v.pos, gain, left, right, i, frames);
        else
            j = ch == 2 ? RenderRun<2>(base, idx, limit, v.pos, v.step, gain, left, right, i, frames)
                        : RenderRun<1>(base, idx, limit, v.pos, v.step, gain, left, right, i, frames);
        if (j > i) {
            i = j;
            continue;
        }
        // One frame at the end of a run: its neighbour is elsewhere (or silence).
        const bool hasNext = idx + 1 < len || loop;
        const float* a = base;
        const float* b;
        if (v.pcm) {
            b = idx + 1 < len ? a + ch : (loop ? v.pcm : kZero);
        } else {
            const uint64_t at = v.streamBase + idx;
            if (hasNext && at + 1 >= produced) break;
            b = hasNext ? v.stream->Frame(at + 1) : kZero;
        }
        const float frac = static_cast<float>(v.pos & 0xffffffffu) * kFracScale;
        const float l = a[0] + (b[0] - a[0]) * frac;
        const float r = ch == 2 ? a[1] + (b[1] - a[1]) * frac : l;
        left[i] = l * gain;
        right[i] = r * gain;
        v.pos += v.step;
        ++i;
    }
    std::fill(left + i, left + frames, 0.0f);
    std::fill(right + i, right + frames, 0.0f);
    if (v.stream && v.playing) v.stream->Consume(v.streamBase + (v.pos >> kFracBits));
}

void Mixer::MixBlock(float* out, int frames) {
    std::fill(out, out + frames * kChannels, 0.0f);
    for (auto& vp : voices_) {
        Voice& v = *vp;
        if (!v.inUse) continue;
        bool sounding = v.playing;
        if (!sounding && v.zeroRun >= kRingFrames) continue;
        if (sounding) {
            Render(v, left_.data(), right_.data(), frames);
            v.zeroRun = 0;
        } else {
            std::fill(left_.begin(), left_.begin() + frames, 0.0f);
            std::fill(right_.begin(), right_.begin() + frames, 0.0f);
            v.zeroRun += frames;
        }
        size_t at = static_cast<size_t>(mixed_ & kMask);
        size_t first = std::min<size_t>(static_cast<size_t>(frames), kRingFrames - at);
        std::memcpy(&v.ring[0][at], left_.data(), first * sizeof(float));
        std::memcpy(&v.ring[1][at], right_.data(), first * sizeof(float));
        if (first < static_cast<size_t>(frames)) {
            std::memcpy(v.ring[0].data(), left_.data() + first, (frames - first) * sizeof(float));
            std::memcpy(v.ring[1].data(), right_.data() + first, (frames - first) * sizeof(float));
        }
        const float bus = busGain_[static_cast<int>(v.params.bus)].load(std::memory_order_relaxed);
        if (sounding && !v.params.mute && bus > 0) {
            for (int i = 0; i < frames; ++i) {
                out[2 * i] += left_[i] * bus;
                out[2 * i + 1] += right_[i] * bus;
            }
        }
    }
    // A soft knee instead of a hard clip: music at full volume plus a burst of effects can pass
    // full scale, and a hard clip would crackle. Below the knee the mix is untouched.
    constexpr float kKnee = 0.8f;
    const float gain = outputGain_.load(std::memory_order_relaxed);
    if (gain != 1.0f)
        for (int i = 0; i < frames * kChannels; ++i) out[i] *= gain;
    // Most blocks stay below the knee: a first pass over the bits (|x| as an integer, which
    // vectorises) finds out without the branch per sample.
    uint32_t loudest = 0;
    for (int i = 0; i < frames * kChannels; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &out[i], sizeof bits);
        loudest = std::max(loudest, bits & 0x7fffffffu);
    }
    uint32_t kneeBits;
    std::memcpy(&kneeBits, &kKnee, sizeof kneeBits);
    for (int i = 0; loudest > kneeBits && i < frames * kChannels; ++i) {
        float x = out[i], a = std::fabs(x);
        if (a > kKnee) out[i] = std::copysign(kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee)), x);
    }
    mixed_ += static_cast<uint64_t>(frames);
}

}  // namespace platform
