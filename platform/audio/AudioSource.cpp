/*
 * Ties a component to one voice in the mixer and reads its signal back for analysis. Play takes
 * the voice on first use through EnsureVoice; Stop keeps it, and OnDestroy or the destructor gives
 * it back. The mixer is held weakly, so once it is gone Stop does nothing and the reads yield
 * zeros. GetSpectrumData builds on GetOutputData and reuses its analyzers and the last result of
 * each channel.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Log.h"

namespace platform {

// The voice, mixer and analysis buffers keep their defaults: with a shared voice index, destroying
// one copy would release the other's voice.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other),
      volume(other.volume),
      pitch(other.pitch),
      mute(other.mute),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      bus(other.bus),
      clip_(other.clip_) {}

AudioSource::~AudioSource() {
    ReleaseVoice();
}

bool AudioSource::EnsureVoice() {
    // An index means something only to the mixer that issued it, so when that mixer is gone a new
    // voice is taken from the current engine.
    if (voice_ >= 0 && !mixer_.expired()) return true;
    voice_ = -1;
    AudioEngine* engine = AudioEngine::Find();
    if (!engine) {
        static bool told = false;
        if (!told) Log::Warning("audio: no audio engine installed; sources stay silent");
        told = true;
        return false;
    }
    mixer_ = engine->sharedMixer();
    voice_ = engine->mixer().AcquireVoice(this);
    return voice_ >= 0;
}

void AudioSource::ReleaseVoice() {
    if (voice_ < 0) return;
    if (auto m = mixer_.lock()) m->ReleaseVoice(voice_);
    voice_ = -1;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip != clip_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!clip_ || !EnsureVoice()) return;
    if (auto m = mixer_.lock()) m->Play(voice_, clip_);
}

void AudioSource::Stop() {
    if (voice_ < 0) return;
    if (auto m = mixer_.lock()) m->Stop(voice_);
}

bool AudioSource::isPlaying() const {
    auto m = mixer_.lock();
    return m && voice_ >= 0 && m->IsPlaying(voice_);
}

float AudioSource::time() const {
    auto m = mixer_.lock();
    return m && voice_ >= 0 ? static_cast<float>(m->Time(voice_)) : 0.0f;
}

void AudioSource::GetOutputData(float* out, int n, int channel) {
    if (!out || n <= 0) return;
    // The newest samples go at the end of `out`. With a ring of 16384 frames, n = 20000 gives take
    // = 16384 and 3616 leading zeros.
    int take = std::min(n, Mixer::kRingFrames);
    auto m = voice_ >= 0 ? mixer_.lock() : nullptr;
    if (m) {
        m->ReadOutput(voice_, channel, out + (n - take), take);
    } else {
        std::fill(out + (n - take), out + n, 0.0f);
    }
    std::fill(out, out + (n - take), 0.0f);  // older than the ring keeps
}

void AudioSource::GetSpectrumData(float* out, int n, int channel, FFTWindow window) {
    if (!out || n <= 0) return;
    if (!FftAnalyzer::ValidSize(n)) {
        static bool told = false;
        if (!told)
            Log::Error("audio: GetSpectrumData needs a power of two from 64 to 8192, got " +
                       std::to_string(n));
        told = true;
        std::fill(out, out + n, 0.0f);
        return;
    }
    FftAnalyzer* a = nullptr;
    for (auto& slot : analyzers_)
        if (slot && slot->bins() == n && slot->window() == window) a = slot.get();
    // The two slots are replaced in turn, whichever was used last: after sizes 1024 and 2048,
    // asking for 512 evicts 1024.
    if (!a) {
        auto& slot = analyzers_[nextAnalyzer_];
        nextAnalyzer_ = (nextAnalyzer_ + 1) % 2;
        slot = std::make_unique<FftAnalyzer>(n, window);
        a = slot.get();
    }
    float* in = a->input();
    GetOutputData(in, 2 * n, channel);
    const size_t count = 2 * static_cast<size_t>(n);
    // A channel other than 0 or 1 has no cache slot and is transformed on every call.
    LastSpectrum* last = channel >= 0 && channel < 2 ? &last_[channel] : nullptr;
    // Bit for bit, so that a cached answer is exactly the one the transform would give.
    if (last && last->window == window && last->samples.size() == count &&
        std::memcmp(last->samples.data(), in, count * sizeof(float)) == 0) {
        std::copy(last->spectrum.begin(), last->spectrum.end(), out);
        return;
    }
    if (last) last->samples.assign(in, in + count);  // Compute windows `in` in place
    a->Compute(out);
    if (last) {
        last->window = window;
        last->spectrum.assign(out, out + n);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

// The voice stays held, so enabling again needs no new one.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

}  // namespace platform
