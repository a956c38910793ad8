#include "platform/audio/AudioEngine.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace platform {

namespace {
std::atomic<int> outputRate{AudioSettings::kDefaultSampleRate};
}

int AudioSettings::outputSampleRate() {
    return outputRate.load(std::memory_order_relaxed);
}
void AudioSettings::Set(int rate) {
    outputRate.store(rate, std::memory_order_relaxed);
}

// The SDL device; its callback only mixes: no allocation, no file access, no waiting on the
// game beyond the mixer's short critical section.
class AudioEngine::Device {
  public:
    static std::unique_ptr<Device> Open(Mixer& mixer, int rate, int frames, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return nullptr;
        }
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = Mixer::kChannels;
        want.samples = static_cast<Uint16>(frames);
        want.callback = &Device::Callback;
        want.userdata = &mixer;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware takes.
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) {
            error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        std::unique_ptr<Device> d(new Device);
        d->id_ = id;
        d->driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
        SDL_PauseAudioDevice(id, 0);
        return d;
    }
    ~Device() {
        SDL_CloseAudioDevice(id_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const std::string& driver() const { return driver_; }

  private:
    Device() = default;
    static void Callback(void* user, Uint8* stream, int len) {
        static_cast<Mixer*>(user)->Mix(reinterpret_cast<float*>(stream),
                                       len / static_cast<int>(sizeof(float) * Mixer::kChannels));
    }
    SDL_AudioDeviceID id_ = 0;
    std::string driver_;
};

// Decodes streamed songs ahead of the device, off the frame loop and off the audio thread.
class AudioEngine::Streamer {
  public:
    explicit Streamer(Mixer& mixer) : thread_([this, &mixer] { Run(mixer); }) {}
    ~Streamer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

  private:
    void Run(Mixer& mixer) {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            lock.unlock();
            mixer.FillStreams();
            lock.lock();
            // The rings hold over a second; 5 ms keeps them nearly full at any pitch.
            wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return stop_; });
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

AudioEngine::AudioEngine(AudioEngineConfig config)
    : config_(config), mixer_(std::make_shared<Mixer>(config.sampleRate)) {
    AudioSettings::Set(config_.sampleRate);
    buffer_.resize(static_cast<size_t>(config_.sampleRate / 10 * Mixer::kChannels));
    if (!config_.headless) {
        std::string error;
        device_ = Device::Open(*mixer_, config_.sampleRate, config_.deviceFrames, error);
        if (device_) {
            mode_ = Mode::Device;
            // Without threads the frame loop refills the streams (FrameBegin).
            if constexpr (kHasThreads) streamer_ = std::make_unique<Streamer>(*mixer_);
            Log::Debug("audio: " + std::to_string(config_.sampleRate) + " Hz stereo on the " +
                       device_->driver() + " device");
        } else {
            Log::Warning("audio: no sound device (" + error +
                         "); the game runs on without sound (set SDL_AUDIODRIVER to choose a driver)");
        }
    }
}

AudioEngine::~AudioEngine() {
    device_.reset();  // no callback after this
    streamer_.reset();
}

AudioEngine* AudioEngine::Find() {
    return Host::HasCurrent() ? Host::Current().GetService<AudioEngine>() : nullptr;
}

void AudioEngine::Pull(int frames) {
    if (frames <= 0) return;
    mixer_->FillStreams();
    size_t need = static_cast<size_t>(frames) * Mixer::kChannels;
    if (buffer_.size() < need) buffer_.resize(need);  // only after a frame longer than any before
    mixer_->Mix(buffer_.data(), frames);
    pulled_ += static_cast<uint64_t>(frames);
    if (sink_) sink_(buffer_.data(), frames);
}

void AudioEngine::FrameBegin(Host& host) {
    mixer_->SyncParams();
    if (mode_ == Mode::Device && !streamer_) mixer_->FillStreams();
    if (mode_ != Mode::Pull) return;
    // The frame's samples from the unscaled clock (audio runs on through a pause), counted
    // from the total so that fractions never drift.
    const TimeState& t = host.time();
    if (!clockStarted_) {
        clockStarted_ = true;
        clockStart_ = t.unscaledTime - t.unscaledDeltaTime;
    }
    auto target = static_cast<uint64_t>(std::llround((t.unscaledTime - clockStart_) * config_.sampleRate));
    if (target > pulled_) Pull(static_cast<int>(target - pulled_));
}

void AudioEngine::FrameEnd(Host&) {
    mixer_->SyncParams();
}

}  // namespace platform
