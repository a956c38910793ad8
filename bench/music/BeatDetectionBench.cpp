// The beat detector's per-frame analysis (two spectrum reads, two sample reads, 27 bands and
// their histories): its cost per frame, and the allocations it makes (reported as a counter;
// it must be 0).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/music/CountingAllocator.h"
#include "game/music/AudioTap.h"
#include "game/music/BeatDetection.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Random.h"

namespace {

// Cycles through prepared frames of noise with a pulse every few frames, so that the
// detectors fire now and then and the histories keep changing.
class PreparedTap final : public game::AudioTap {
  public:
    PreparedTap() {
        platform::RandomGenerator rng(7);
        frames_.resize(kFrames);
        for (int f = 0; f < kFrames; ++f) {
            float gain = f % 8 == 0 ? 1.0f : 0.2f;
            auto& fr = frames_[static_cast<size_t>(f)];
            fr.spectrum.resize(1024);
            fr.samples.resize(1024);
            for (auto& x : fr.spectrum) x = gain * rng.Range(0.0f, 0.05f);
            for (auto& x : fr.samples) x = gain * rng.Range(-0.5f, 0.5f);
        }
    }
    bool HasClip() const override { return true; }
    void GetSpectrumData(float* out, int n, int channel) override {
        const auto& s = frames_[static_cast<size_t>(frame_)].spectrum;
        std::copy_n(s.begin(), n, out);
    }
    void GetOutputData(float* out, int n, int channel) override {
        const auto& s = frames_[static_cast<size_t>(frame_)].samples;
        std::copy_n(s.begin(), n, out);
        if (channel == 1) frame_ = (frame_ + 1) % kFrames;
    }
    int OutputSampleRate() const override { return 48000; }

  private:
    static constexpr int kFrames = 64;
    struct Frame {
        std::vector<float> spectrum, samples;
    };
    std::vector<Frame> frames_;
    int frame_ = 0;
};

void BM_BeatAnalysisPerFrame(benchmark::State& state) {
    platform::Host host;
    PreparedTap tap;
    auto& obj = host.scene().CreateObject("Music");
    auto& det = obj.AddComponent<game::BeatDetection>();
    det.beatMode = game::BeatDetection::beatmode::Both;
    det.SetTap(&tap);
    for (int i = 0; i < 60; ++i) host.RunFrame();  // set-up, and the histories filled

    long long before = bench::allocations.load();
    int fired = 0;
    for (auto _ : state) benchmark::DoNotOptimize(fired += det.isBeat() != 0);
    long long allocated = bench::allocations.load() - before;
    state.counters["allocations"] = static_cast<double>(allocated);
    state.counters["frames_with_beats"] = fired;
}
BENCHMARK(BM_BeatAnalysisPerFrame);

// The same analysis on a real source: the spectra come from the source's FFT of its last 2048
// output samples, the samples from the mixer's ring, as in the game.
void BM_BeatAnalysisOnTheMixer(benchmark::State& state) {
    platform::Host host;
    host.AddService<platform::AudioEngine>();
    platform::RandomGenerator rng(3);
    std::vector<float> pcm(static_cast<size_t>(48000 * 20) * 2);
    for (size_t i = 0; i < pcm.size(); ++i) {
        float beat = (i / 2) % 24000 < 2400 ? 1.0f : 0.2f;  // a louder burst twice a second
        pcm[i] = beat * rng.Range(-0.4f, 0.4f);
    }
    auto& obj = host.scene().CreateObject("SoundManager");
    auto& source = obj.AddComponent<platform::AudioSource>();
    auto& det = obj.AddComponent<game::BeatDetection>();
    det.beatMode = game::BeatDetection::beatmode::Both;
    source.SetClip(platform::AudioClip::FromSamples("noise", std::move(pcm), 2, 48000));
    source.loop = true;
    source.Play();
    for (int i = 0; i < 60; ++i) host.RunFrame();  // set-up, FFT plans made, histories filled

    long long before = bench::allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(det.isBeat());
    state.counters["allocations"] = static_cast<double>(bench::allocations.load() - before);
}
BENCHMARK(BM_BeatAnalysisOnTheMixer);

// Whole frames of a playing song with the detector on its source, detections and their flag
// sequences included: the allocations per frame come only from the sequences of detections.
void BM_FrameWithDetector(benchmark::State& state) {
    platform::Host host;
    host.AddService<platform::AudioEngine>();
    platform::RandomGenerator rng(5);
    std::vector<float> pcm(static_cast<size_t>(48000 * 20) * 2);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = ((i / 2) % 24000 < 2400 ? 1.0f : 0.2f) * rng.Range(-0.4f, 0.4f);
    auto& obj = host.scene().CreateObject("SoundManager");
    auto& source = obj.AddComponent<platform::AudioSource>();
    auto& det = obj.AddComponent<game::BeatDetection>();
    det.beatMode = game::BeatDetection::beatmode::Both;
    source.SetClip(platform::AudioClip::FromSamples("noise", std::move(pcm), 2, 48000));
    source.loop = true;
    source.Play();
    for (int i = 0; i < 60; ++i) host.RunFrame();
    long long before = bench::allocations.load();
    long long beats = det.kicks() + det.snares() + det.hats() + det.energies();
    for (auto _ : state) host.RunFrame();
    beats = det.kicks() + det.snares() + det.hats() + det.energies() - beats;
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["beats_per_frame"] =
        benchmark::Counter(static_cast<double>(beats), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWithDetector);

}  // namespace

BENCHMARK_MAIN();
