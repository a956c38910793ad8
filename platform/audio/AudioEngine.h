#pragma once
// The audio service: owns the mixer and drives it from the simulation tick.
//
// Every tick, at FrameBegin, the tick mixes exactly the tick's samples (rate x tick time,
// counted from the total so fractions never drift): the mixer's position is the one game time
// implies, so what the beat detector and the visualiser read is the same in a window and
// headless, whatever the sound device does. Songs are decoded ahead by a streaming thread (see
// AudioEngineConfig::streamAhead); a tick that finds it behind decodes in its place first, so
// what a tick mixes never depends on the thread's timing. Pull mode (headless runs, or when no
// device can be opened): the samples go to an optional sink (tests, a WAV dump) and are
// otherwise discarded. Device mode: they also go to a queue that the SDL device's thread plays
// from (see OutputQueue below); the device never drives the mixer.
//
// The visual offset (the player's "audio offset") moves the pulses against the music: a
// positive offset makes the analysis read the music that much older (the pulses come later,
// for speakers that lag); a negative one holds the device's queue back by that much (the music
// comes later than the pulses, for a display that lags). The analysis cannot read ahead of
// game time, so a negative offset changes nothing in a headless run.
//
// Sources' settings (volume, pitch, mute, loop) reach the mixer at FrameBegin and FrameEnd,
// and at every Play.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Service.h"

namespace platform {

struct AudioEngineConfig {
    int sampleRate = 48000;
    bool headless = true;     // pull mode, no device opened
    int deviceFrames = 1024;  // device buffer: about 21 ms at 48 kHz
    int tickRate = 60;        // ticks a second: the queue holds two ticks beyond the device buffer
    // Device mode without an SDL device: whoever holds the engine plays the device's part by
    // calling PlayDevice (the tests, with their own clock).
    bool simulatedDevice = false;
    // Songs are decoded and resampled ahead on a thread of their own, so the tick only mixes;
    // false (and always in the browser, which has no threads) decodes on the tick itself.
    // Either way each tick mixes the same samples.
    bool streamAhead = true;
};

// The samples between the tick that mixes them and the device thread that plays them: one
// writer (the tick), one reader (the device callback), no locks. The device starts (and after
// an underrun restarts) only once the queue holds its buffer plus two ticks, so ticks arriving
// in bursts of a display frame never starve it; if the queue grows past that by more than a
// device buffer and four ticks (after a hitch's catch-up), the reader skips the surplus so the
// music does not stay late.
class OutputQueue {
public:
    static constexpr int kCapacity = 32768;  // frames: 0.68 s at 48 kHz, beyond any start level
    OutputQueue(int startFrames, int slackFrames);
    // Writer. Frames that do not fit are dropped (counted).
    void Push(const float* interleaved, int frames);
    // Extra frames the reader keeps queued (a negative visual offset).
    void SetExtra(int frames) { extra_.store(frames, std::memory_order_relaxed); }
    // Reader: fills `frames` frames, silence where the queue has none.
    void Pop(float* interleaved, int frames);
    int level() const;
    int startLevel() const { return start_ + extra_.load(std::memory_order_relaxed); }
    uint64_t underruns() const { return underruns_.load(); }
    uint64_t skipped() const { return skipped_.load(); }
    uint64_t played() const { return played_.load(); }

private:
    std::vector<float> ring_;
    int start_, slack_;
    std::atomic<int> extra_{0};
    std::atomic<uint64_t> write_{0}, read_{0};
    std::atomic<uint64_t> underruns_{0}, skipped_{0}, played_{0}, dropped_{0};
    bool playing_ = false;  // reader only
};

class AudioSettings {
public:
    // The mixer's output rate in Hz: the installed engine's, else 48000.
    static int outputSampleRate();
    static constexpr int kDefaultSampleRate = 48000;

private:
    friend class AudioEngine;
    static void Set(int rate);
};

class AudioEngine : public Service {
public:
    enum class Mode { Device, Pull };
    using Sink = std::function<void(const float* interleaved, int frames)>;

    explicit AudioEngine(AudioEngineConfig config = {});
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The current host's engine, or null.
    static AudioEngine* Find();

    Mode mode() const { return mode_; }
    int sampleRate() const { return config_.sampleRate; }
    Mixer& mixer() { return *mixer_; }
    const std::shared_ptr<Mixer>& sharedMixer() const { return mixer_; }
    // The player's own music (see AudioLibrary); filled by whoever installs the engine.
    AudioLibrary& library() { return library_; }

    // Receives each pulled block of interleaved stereo.
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    // Decodes ahead and mixes `frames` frames now (the tick calls this).
    void Pull(int frames);
    uint64_t framesPulled() const { return pulled_; }
    // Device mode: plays samples another engine mixed (a replay watched in this window) on this
    // engine's device, while this engine's own ticks do not run. Nothing in pull mode.
    void QueueOutput(const float* interleaved, int frames) {
        if (queue_ && frames > 0) queue_->Push(interleaved, frames);
    }

    // Seconds the analysis is shifted (see above); clamped to +-0.2 s. Applies at once.
    void SetVisualOffset(double seconds);
    double visualOffset() const { return offset_; }

    // Device mode: the queue the device plays from (null in pull mode).
    const OutputQueue* queue() const { return queue_.get(); }
    // A simulated device's callback (see simulatedDevice): plays `frames` frames into `out`.
    void PlayDevice(float* out, int frames);

    void FrameBegin(Host& host) override;
    void FrameEnd(Host& host) override;

private:
    class Device;
    class Streamer;
    void UpdateReadDelay();
    AudioEngineConfig config_;
    Mode mode_ = Mode::Pull;
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<OutputQueue> queue_;  // before device_: the device reads it until closed
    std::unique_ptr<Device> device_;
    std::unique_ptr<Streamer> streamer_;  // null: the tick decodes
    AudioLibrary library_;
    Sink sink_;
    std::vector<float> buffer_;
    uint64_t pulled_ = 0;
    bool clockStarted_ = false;
    double clockStart_ = 0;
    uint64_t gamePosition_ = 0;  // mixer frames game time implies, as of the last tick
    double offset_ = 0;
};

}  // namespace platform
