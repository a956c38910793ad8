#pragma once
// The audio service: owns the mixer and drives it one of two ways.
//
// Device mode: an SDL audio device calls the mixer from its own thread, and a streaming
// thread decodes songs ahead. Pull mode (headless runs, or when no device can be opened):
// no threads; at FrameBegin the frame loop decodes what the songs need and pulls exactly
// the frame's samples (rate x frame time, the fraction carried over), so two runs with the
// same inputs produce the same samples and the same spectra. Pulled samples go to an optional
// sink (tests, a WAV dump) and are otherwise discarded.
//
// Sources' settings (volume, pitch, mute, loop) reach the mixer at FrameBegin and FrameEnd,
// and at every Play.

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

    // Pull mode: receives each pulled block of interleaved stereo.
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    // Pull mode: decodes ahead and mixes `frames` frames now (the frame loop calls this).
    void Pull(int frames);
    uint64_t framesPulled() const { return pulled_; }

    void FrameBegin(Host& host) override;
    void FrameEnd(Host& host) override;

  private:
    class Device;
    class Streamer;
    AudioEngineConfig config_;
    Mode mode_ = Mode::Pull;
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Streamer> streamer_;
    AudioLibrary library_;
    Sink sink_;
    std::vector<float> buffer_;
    uint64_t pulled_ = 0;
    bool clockStarted_ = false;
    double clockStart_ = 0;
};

}  // namespace platform
