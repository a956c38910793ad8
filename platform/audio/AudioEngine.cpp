#include "platform/audio/AudioEngine.h"

#include <SDL.h>

#include <algorithm>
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

// The SDL device; its callback only copies from the queue: no allocation, no file access, no
// lock.
class AudioEngine::Device {
public:
    static std::unique_ptr<Device> Open(OutputQueue& queue, int rate, int frames, std::string& error) {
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
        want.userdata = &queue;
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
        static_cast<OutputQueue*>(user)->Pop(reinterpret_cast<float*>(stream),
                                             len / static_cast<int>(sizeof(float) * Mixer::kChannels));
    }
    SDL_AudioDeviceID id_ = 0;
    std::string driver_;
};

OutputQueue::OutputQueue(int startFrames, int slackFrames)
    : ring_(static_cast<size_t>(kCapacity) * Mixer::kChannels), start_(startFrames), slack_(slackFrames) {}

int OutputQueue::level() const {
    return static_cast<int>(write_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
}

void OutputQueue::Push(const float* in, int frames) {
    const uint64_t w = write_.load(std::memory_order_relaxed);
    const uint64_t r = read_.load(std::memory_order_acquire);
    const int room = kCapacity - static_cast<int>(w - r);
    const int n = std::min(frames, room);
    if (n < frames) dropped_.fetch_add(static_cast<uint64_t>(frames - n));
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>((w + static_cast<uint64_t>(i)) % kCapacity) * Mixer::kChannels;
        ring_[at] = in[2 * i];
        ring_[at + 1] = in[2 * i + 1];
    }
    write_.store(w + static_cast<uint64_t>(n), std::memory_order_release);
}

void OutputQueue::Pop(float* out, int frames) {
    const uint64_t w = write_.load(std::memory_order_acquire);
    uint64_t r = read_.load(std::memory_order_relaxed);
    const int start = startLevel();
    int have = static_cast<int>(w - r);
    if (!playing_ && have >= start) playing_ = true;
    if (playing_ && have > start + slack_) {
        // Late by more than the slack (a catch-up burst): drop the surplus, play on from the start level.
        skipped_.fetch_add(static_cast<uint64_t>(have - start));
        r += static_cast<uint64_t>(have - start);
        have = start;
    }
    int n = playing_ ? std::min(frames, have) : 0;
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>((r + static_cast<uint64_t>(i)) % kCapacity) * Mixer::kChannels;
        out[2 * i] = ring_[at];
        out[2 * i + 1] = ring_[at + 1];
    }
    std::fill(out + 2 * n, out + 2 * frames, 0.0f);
    if (playing_ && n < frames) {
        playing_ = false;  // wait for the start level again
        underruns_.fetch_add(1);
    }
    played_.fetch_add(static_cast<uint64_t>(n));
    read_.store(r + static_cast<uint64_t>(n), std::memory_order_release);
}

// Decodes the songs ahead after each tick: woken by the tick, it tops up every stream's ring
// (Mixer::FillStreams) and sleeps again.
class AudioEngine::Streamer {
public:
    explicit Streamer(Mixer& mixer) : mixer_(mixer), thread_([this] { Loop(); }) {}
    ~Streamer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void Wake() {
        {
            std::lock_guard lock(mutex_);
            pending_ = true;
        }
        wake_.notify_one();
    }

private:
    void Loop() {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || pending_; });
                if (stop_) return;
                pending_ = false;
            }
            mixer_.FillStreams();
        }
    }
    Mixer& mixer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false, pending_ = false;  // under mutex_
    std::thread thread_;                   // last: it starts once the rest is made
};

AudioEngine::AudioEngine(AudioEngineConfig config)
    : config_(config), mixer_(std::make_shared<Mixer>(config.sampleRate)) {
    AudioSettings::Set(config_.sampleRate);
    buffer_.resize(static_cast<size_t>(config_.sampleRate / 10 * Mixer::kChannels));
    const int tick = config_.sampleRate / std::max(config_.tickRate, 1);
    auto makeQueue = [&] {
        queue_ =
            std::make_unique<OutputQueue>(config_.deviceFrames + 2 * tick, config_.deviceFrames + 4 * tick);
    };
    if (config_.simulatedDevice) {
        makeQueue();
        mode_ = Mode::Device;
    } else if (!config_.headless) {
        std::string error;
        makeQueue();
        device_ = Device::Open(*queue_, config_.sampleRate, config_.deviceFrames, error);
        if (!device_) queue_.reset();
        if (device_) {
            mode_ = Mode::Device;
            Log::Debug("audio: " + std::to_string(config_.sampleRate) + " Hz stereo on the " +
                       device_->driver() + " device");
        } else {
            Log::Warning("audio: no sound device (" + error +
                         "); the game runs on without sound (set SDL_AUDIODRIVER to choose a driver)");
        }
    }
    if (kHasThreads && config_.streamAhead) streamer_ = std::make_unique<Streamer>(*mixer_);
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
    size_t need = static_cast<size_t>(frames) * Mixer::kChannels;
    if (buffer_.size() < need) buffer_.resize(need);  // only after a frame longer than any before
    // In pieces that a stream's ring always holds after a fill, so that a long catch-up does
    // not run past what was decoded. Without the streaming thread the tick decodes before
    // each piece; with it, only when the thread has fallen behind.
    constexpr int kPiece = 4 * Mixer::kMaxBlock;
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, kPiece);
        if (!streamer_ || !mixer_->StreamsReady(n)) mixer_->FillStreams();
        mixer_->Mix(buffer_.data() + static_cast<size_t>(done) * Mixer::kChannels, n);
        done += n;
    }
    if (streamer_) streamer_->Wake();
    pulled_ += static_cast<uint64_t>(frames);
    if (queue_) queue_->Push(buffer_.data(), frames);
    if (sink_) sink_(buffer_.data(), frames);
}

void AudioEngine::PlayDevice(float* out, int frames) {
    if (queue_) {
        queue_->Pop(out, frames);
    } else {
        std::fill(out, out + 2 * frames, 0.0f);
    }
}

void AudioEngine::SetVisualOffset(double seconds) {
    offset_ = std::clamp(seconds, -0.2, 0.2);
    UpdateReadDelay();
}

// A positive offset: the analysis reads the music that much before the game position. A
// negative one: the device plays that much later (the analysis cannot read the future).
void AudioEngine::UpdateReadDelay() {
    const auto off = static_cast<int64_t>(std::llround(offset_ * config_.sampleRate));
    const int64_t delay = static_cast<int64_t>(pulled_) - (static_cast<int64_t>(gamePosition_) - off);
    mixer_->SetReadDelay(static_cast<int>(std::clamp<int64_t>(delay, 0, Mixer::kRingFrames)));
    if (queue_) queue_->SetExtra(static_cast<int>(std::max<int64_t>(0, -off)));
}

void AudioEngine::FrameBegin(Host& host) {
    mixer_->SyncParams();
    // The tick's samples from the unscaled clock (audio runs on through a pause), counted
    // from the total so that fractions never drift.
    const TimeState& t = host.time();
    if (!clockStarted_) {
        clockStarted_ = true;
        clockStart_ = t.unscaledTime - t.unscaledDeltaTime;
    }
    gamePosition_ = static_cast<uint64_t>(std::llround((t.unscaledTime - clockStart_) * config_.sampleRate));
    if (gamePosition_ > pulled_) Pull(static_cast<int>(gamePosition_ - pulled_));
    UpdateReadDelay();
}

void AudioEngine::FrameEnd(Host&) {
    mixer_->SyncParams();
}

}  // namespace platform
