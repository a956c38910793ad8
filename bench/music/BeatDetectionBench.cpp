// The beat detector's per-frame analysis (two spectrum reads, two sample reads, 27 bands and
// their histories): its cost per frame, and the allocations it makes (reported as a counter;
// it must be 0).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/music/CountingAllocator.h"
#include "game/music/AudioTap.h"
#include "game/music/BeatDetection.h"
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

}  // namespace

BENCHMARK_MAIN();
