#pragma once
// The mixer: voices that play clips, summed into interleaved stereo at the output rate.
//
// Threads. The frame loop owns the voices and changes them through the calls below; Mix runs
// on the audio device's thread (or on the frame loop in pull mode). Both sides take one mutex,
// and only for short, bounded work: a frame-loop call copies a few fields or a ring of
// samples; Mix holds it for one block of at most kMaxBlock frames and never allocates, frees,
// or touches a file while holding it. Clips and stream readers are owned on the frame-loop
// side and released there, never on the audio thread. Streamed songs are decoded outside the
// mutex (FillStreams) into lock-free rings.
//
// Each voice keeps the last kRingFrames samples it produced per output channel, after its
// volume and before its mute: a muted music source still feeds the beat detector, so the game
// keeps pulsing when the player silences the music. A stopped voice produces zeros.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class AudioClip;
namespace audio_detail {
class StreamReader;
}

// Where a voice is summed: each bus has a master gain of its own (the player's music and
// effects volumes), applied after the voice's own volume, so fades of a source's volume and
// the player's setting multiply rather than overwrite each other.
enum class AudioBus { Effects = 0, Music = 1 };
constexpr int kAudioBuses = 2;

struct VoiceParams {
    float volume = 1;  // clamped to 0..1
    float pitch = 1;   // playback rate; clamped to 0..Mixer::kMaxPitch (0 holds the position)
    bool mute = false;
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
};

// Whoever holds a voice (an AudioSource) gives the mixer its current settings on request.
class VoiceOwner {
public:
    virtual VoiceParams CurrentParams() const = 0;

protected:
    ~VoiceOwner() = default;
};

class Mixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kRingFrames = 16384;  // per voice: output reads up to this, spectra up to half
    static constexpr int kMaxBlock = 1024;
    static constexpr int kMaxVoices = 256;
    static constexpr float kMaxPitch = 4;

    explicit Mixer(int sampleRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return rate_; }

    // --- Frame loop ---
    // A voice for `owner`, silent until played; -1 (and one logged line) when all are taken.
    int AcquireVoice(const VoiceOwner* owner);
    void ReleaseVoice(int id);
    // Starts `clip` from its beginning with the owner's current settings. False if a streamed
    // clip's file cannot be opened again (logged).
    bool Play(int id, const std::shared_ptr<const AudioClip>& clip);
    void Stop(int id);
    // Copies every owner's settings into its voice and frees the readers of finished songs.
    void SyncParams();
    bool IsPlaying(int id) const;
    // Playback position in seconds of the clip (0 when stopped).
    double Time(int id) const;
    // The last `n` samples (oldest first) voice `id` produced on `channel`, ending the read
    // delay before the newest; zeros for an unknown channel or voice. n <= kRingFrames.
    void ReadOutput(int id, int channel, float* out, int n) const;
    // Frames between the newest sample mixed and the end of what ReadOutput reads (the audio
    // engine's visual offset); reads that would reach past the ring keep its oldest samples.
    void SetReadDelay(int frames) { readDelay_ = std::clamp(frames, 0, kRingFrames); }
    int voicesInUse() const;

    // Decodes ahead for every streamed voice, on the calling thread: the audio engine's
    // streaming thread, or the frame loop (before each Mix). Callers take turns.
    void FillStreams();
    // Whether every playing streamed voice has decoded all it reads in the next `frames`
    // frames, at its current pitch.
    bool StreamsReady(int frames) const;

    // Scales what reaches the output (ducking under a full-screen ad); the voices' rings, and so
    // the beat detector, hear the music as before.
    void SetOutputGain(float gain) { outputGain_.store(gain < 0 ? 0 : (gain > 1 ? 1 : gain)); }
    float outputGain() const { return outputGain_.load(); }
    // The master gain of a bus, 0..1. Like the output gain it is heard and not analysed: the
    // rings, and so the beat detector, keep the voice's signal before it.
    void SetBusGain(AudioBus bus, float gain) {
        busGain_[static_cast<int>(bus)].store(gain < 0 ? 0 : (gain > 1 ? 1 : gain));
    }
    float busGain(AudioBus bus) const { return busGain_[static_cast<int>(bus)].load(); }
    // Paused, Mix writes silence and no voice moves on: songs keep their place and the rings
    // hold what they last heard (the window lost focus mid-run).
    void SetPaused(bool paused) { paused_.store(paused); }
    bool paused() const { return paused_.load(); }

    // --- Audio thread (or the frame loop in pull mode) ---
    // Writes `frames` frames of interleaved stereo, clipped to -1..1.
    void Mix(float* out, int frames);
    uint64_t framesMixed() const;

private:
    struct Voice;
    void MixBlock(float* out, int frames);
    static void SetStep(Voice& v);
    static void Render(Voice& v, float* left, float* right, int frames);
    void Unregister(std::vector<std::shared_ptr<audio_detail::StreamReader>>& readers);

    int rate_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Voice>> voices_;  // reserved up front: never reallocates under the mutex
    std::atomic<float> outputGain_{1.0f};
    std::atomic<float> busGain_[kAudioBuses] = {1.0f, 1.0f};
    std::atomic<bool> paused_{false};
    uint64_t mixed_ = 0;               // frames mixed so far; also the rings' write position
    int readDelay_ = 0;                // frame loop only
    std::vector<float> left_, right_;  // one voice's block

    std::mutex fillMutex_;    // held by whoever fills the streams; never taken by Mix
    std::mutex streamMutex_;  // the list of readers the streaming side fills; never taken by Mix
    std::vector<std::shared_ptr<audio_detail::StreamReader>> streams_;
    std::vector<std::shared_ptr<audio_detail::StreamReader>> filling_;
    std::vector<std::shared_ptr<audio_detail::StreamReader>> retired_;  // frame loop only
};

}  // namespace platform
