// Audio costs: mixing many sources, one spectrum read, and a streamed song against a decoded
// one. "core%" counters are the share of one core that real-time playback would take.

#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"

namespace {

namespace fs = std::filesystem;
using platform::AudioClip;
using platform::Mixer;

constexpr int kRate = 48000;

struct Owner : platform::VoiceOwner {
    platform::VoiceParams params;
    platform::VoiceParams CurrentParams() const override { return params; }
};

std::vector<float> Tone(double freq, int frames, int channels, int rate) {
    std::vector<float> s(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i) * channels + c] =
                static_cast<float>(0.2 * std::sin(6.283185307 * freq * (c + 1) * i / rate));
    return s;
}

// Percent of one core: time spent in the loop over the audio time it produced.
struct CoreMeter {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    void Report(benchmark::State& state, int64_t framesPerIteration) const {
        double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double audio = static_cast<double>(state.iterations() * framesPerIteration) / kRate;
        state.counters["core%"] = 100 * spent / audio;
    }
};

// 16 sources of the kinds a busy moment has: the song, looping beds, effects at odd pitches.
void BM_Mix16Sources(benchmark::State& state) {
    Mixer mixer(kRate);
    std::vector<std::unique_ptr<Owner>> owners;
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (int i = 0; i < 16; ++i) {
        auto o = std::make_unique<Owner>();
        o->params.loop = true;
        o->params.volume = 0.5f;
        o->params.pitch = i % 4 == 0 ? 1.0f : 0.75f + 0.1f * static_cast<float>(i);
        int channels = i % 2 + 1;
        clips.push_back(AudioClip::FromSamples(
            "c" + std::to_string(i), Tone(110 + 20 * i, kRate * 2, channels, kRate), channels, kRate));
        int v = mixer.AcquireVoice(o.get());
        mixer.Play(v, clips.back());
        owners.push_back(std::move(o));
    }
    const int block = static_cast<int>(state.range(0));
    std::vector<float> out(static_cast<size_t>(block) * 2);
    CoreMeter meter;
    for (auto _ : state) {
        mixer.Mix(out.data(), block);
        benchmark::DoNotOptimize(out.data());
    }
    meter.Report(state, block);
}
BENCHMARK(BM_Mix16Sources)->Arg(512)->Arg(1024);

// What the beat detector pays per read: copy 2048 samples out of the history, window, FFT,
// magnitudes.
void BM_SpectrumRead(benchmark::State& state) {
    platform::Host host;
    host.AddService<platform::AudioEngine>();
    auto& src = host.scene().CreateObject("music").AddComponent<platform::AudioSource>();
    src.SetClip(AudioClip::FromSamples("tone", Tone(440, kRate * 2, 2, kRate), 2, kRate));
    src.loop = true;
    src.Play();
    for (int i = 0; i < 10; ++i) host.RunFrame();
    std::vector<float> spectrum(1024);
    for (auto _ : state) {
        src.GetSpectrumData(spectrum.data(), 1024, 0, platform::FFTWindow::BlackmanHarris);
        benchmark::DoNotOptimize(spectrum.data());
    }
}
BENCHMARK(BM_SpectrumRead);

void BM_OutputRead(benchmark::State& state) {
    platform::Host host;
    host.AddService<platform::AudioEngine>();
    auto& src = host.scene().CreateObject("music").AddComponent<platform::AudioSource>();
    src.SetClip(AudioClip::FromSamples("tone", Tone(440, kRate * 2, 2, kRate), 2, kRate));
    src.Play();
    host.RunFrame();
    std::vector<float> samples(1024);
    for (auto _ : state) {
        src.GetOutputData(samples.data(), 1024, 1);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_OutputRead);

// A 60 s stereo Ogg Vorbis song at `rate`, written once per run.
fs::path Song(int rate) {
    fs::path p = fs::temp_directory_path() /
                 ("ticles-bench-song-" + std::to_string(rate) + "-" + std::to_string(::getpid()) + ".ogg");
    if (fs::exists(p)) return p;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
    std::vector<float> s = Tone(220, rate * 60, 2, rate);
    for (size_t i = 0; i < s.size(); i += 2)
        s[i] += 0.1f * static_cast<float>((i * 7919) % 1000) / 1000.0f;  // some noise
    // In pieces: libvorbis overflows its stack on one huge write.
    for (sf_count_t at = 0; at < rate * 60; at += 4096)
        sf_writef_float(f, s.data() + at * 2, std::min<sf_count_t>(4096, rate * 60 - at));
    sf_close(f);
    return p;
}

// One 60 fps frame of one song (800 frames) through the mixer. Arg 0: decoded up front;
// 1: streamed, the mixer's share only (refills happen on the streaming thread and are left
// out, amortised); 2: streamed including the decoding (and resampling, for 44.1 kHz) that
// the streaming thread does for that frame.
void BM_SongFrame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int rate = static_cast<int>(state.range(1));
    platform::AudioSettings::outputSampleRate();  // 48000
    auto clip = AudioClip::Load(Song(rate), mode == 0 ? platform::AudioClipLoadType::DecompressOnLoad
                                                      : platform::AudioClipLoadType::Streaming);
    Mixer mixer(kRate);
    Owner owner;
    owner.params.loop = true;
    int v = mixer.AcquireVoice(&owner);
    mixer.Play(v, clip);
    mixer.FillStreams();
    std::vector<float> out(800 * 2);
    int sinceFill = 0;
    double spent = 0;
    // Timed by hand, so that the refills left out of mode 1 cost nothing and every mode is
    // measured the same way.
    for (auto _ : state) {
        if (mode == 1 && ++sinceFill == 40) {  // 32000 frames of the 65536 buffered
            mixer.FillStreams();
            sinceFill = 0;
        }
        auto t0 = std::chrono::steady_clock::now();
        if (mode == 2) mixer.FillStreams();
        mixer.Mix(out.data(), 800);
        benchmark::DoNotOptimize(out.data());
        double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(t);
        spent += t;
    }
    state.counters["core%"] = 100 * spent / (static_cast<double>(state.iterations()) * 800 / kRate);
}
BENCHMARK(BM_SongFrame)
    ->ArgsProduct({{0, 1, 2}, {48000, 44100}})
    ->ArgNames({"streamed", "rate"})
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
