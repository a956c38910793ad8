// The detector on a real audio source: synthetic drum hits played through the mixer in pull
// mode, read back as spectra and samples, as in the game.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/music/BeatDetection.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"

namespace game {
namespace {

constexpr int kRate = 48000;

// Stereo hits at the given times: a decaying sine (a kick at 70 Hz) or decaying noise (a hat).
std::shared_ptr<platform::AudioClip> Hits(const std::vector<double>& times, bool kick, double seconds) {
    std::vector<float> pcm(static_cast<size_t>(seconds * kRate) * 2, 0.0f);
    uint32_t noise = 12345;
    for (double t0 : times) {
        auto start = static_cast<size_t>(t0 * kRate);
        for (size_t i = 0; i < static_cast<size_t>(0.15 * kRate) && start + i < pcm.size() / 2; ++i) {
            double t = static_cast<double>(i) / kRate;
            double env = std::exp(-t * 30);
            noise = noise * 1664525u + 1013904223u;
            double x = kick ? 0.8 * std::sin(2 * M_PI * 70 * t)
                            : 0.3 * (static_cast<double>(noise >> 8) / (1 << 24) * 2 - 1);
            pcm[2 * (start + i)] = pcm[2 * (start + i) + 1] = static_cast<float>(x * env);
        }
    }
    return platform::AudioClip::FromSamples(kick ? "kicks" : "hats", std::move(pcm), 2, kRate);
}

struct Onsets {
    std::vector<double> kicks, hats;
};

Onsets Play(const std::shared_ptr<platform::AudioClip>& clip) {
    BeatDetection::ResetClassState();
    platform::Host host;
    host.AddService<platform::AudioEngine>();
    auto& obj = host.scene().CreateObject("SoundManager");
    auto& src = obj.AddComponent<platform::AudioSource>();
    auto& det = obj.AddComponent<BeatDetection>();
    det.beatMode = BeatDetection::beatmode::Both;
    src.SetClip(clip);
    src.Play();
    Onsets r;
    long long k = 0, h = 0;
    while (src.isPlaying()) {
        host.RunFrame();
        if (det.kicks() != k) r.kicks.push_back(src.time());
        if (det.hats() != h) r.hats.push_back(src.time());
        k = det.kicks();
        h = det.hats();
    }
    return r;
}

// Every hit detected within 50 ms, and nothing detected in the quiet between hits. A hit may
// fire twice on consecutive frames: different bands feed one instrument.
void ExpectHits(const std::vector<double>& got, const std::vector<double>& hits, const char* what) {
    for (double h : hits) {
        bool found = false;
        for (double g : got) found = found || std::fabs(g - h) <= 0.05;
        EXPECT_TRUE(found) << what << " at " << h;
    }
    for (double g : got) {
        bool near = false;
        for (double h : hits) near = near || (g >= h - 0.01 && g <= h + 0.08);
        EXPECT_TRUE(near) << what << " detected at " << g << " with no hit there";
    }
    EXPECT_LE(got.size(), 2 * hits.size()) << what;
}

TEST(BeatDetectionMixerTest, KicksAndHatsThroughTheMixer) {
    const std::vector<double> times = {0.5, 1.0, 1.5, 2.0, 2.5};
    Onsets kicks = Play(Hits(times, true, 3.0));
    ExpectHits(kicks.kicks, times, "kick");
    EXPECT_TRUE(kicks.hats.empty());

    Onsets hats = Play(Hits(times, false, 3.0));
    ExpectHits(hats.hats, times, "hat");
}

// The player's audio offset: 100 ms reads the music 4,800 samples (exactly six ticks) older, so
// every hit is first detected six ticks later, and the clamp stops at 200 ms. (Only the first
// detection of a hit moves exactly: a second band's re-fire a few ticks on depends on the
// phase of the shared history counter, which the offset's extra silent ticks turn.) A negative offset cannot
// read ahead of game time: the detections stay, and the sound device's queue holds the music
// back by the offset instead.
TEST(BeatDetectionMixerTest, TheAudioOffsetMovesTheDetectionsByItsLength) {
    auto clip = Hits({0.5, 1.0, 1.5, 2.0, 2.5}, true, 3.0);
    auto ticks = [&](int offsetMs, int* queueStart) {
        BeatDetection::ResetClassState();
        platform::Host host;
        host.prefs().SetInt(BeatDetection::kAudioOffsetKey, offsetMs);
        platform::AudioEngineConfig cfg;
        cfg.simulatedDevice = true;
        auto& engine = host.AddService<platform::AudioEngine>(cfg);
        auto& obj = host.scene().CreateObject("SoundManager");
        auto& src = obj.AddComponent<platform::AudioSource>();
        auto& det = obj.AddComponent<BeatDetection>();
        det.beatMode = BeatDetection::beatmode::Both;
        src.SetClip(clip);
        src.Play();
        std::vector<long long> out;
        long long k = 0;
        for (int t = 0; t < 240; ++t) {
            host.RunFrame();
            // The first detection of each hit (the hits are half a second apart).
            if (det.kicks() != k && (out.empty() || host.lastTick() - out.back() > 10))
                out.push_back(host.lastTick());
            k = det.kicks();
        }
        *queueStart = engine.queue()->startLevel();
        return out;
    };
    int start0 = 0;
    const std::vector<long long> base = ticks(0, &start0);
    ASSERT_EQ(base.size(), 5u);
    const struct {
        int ms;
        long long shift;
        int extraQueue;
    } cases[] = {{100, 6, 0}, {200, 12, 0}, {500, 12, 0}, {-100, 0, 4800}, {-500, 0, 9600}};
    for (const auto& c : cases) {
        int start = 0;
        std::vector<long long> got = ticks(c.ms, &start), expect;
        for (long long t : base) expect.push_back(t + c.shift);
        EXPECT_EQ(got, expect) << c.ms << " ms";
        EXPECT_EQ(start - start0, c.extraQueue) << c.ms << " ms";
    }
}

}  // namespace
}  // namespace game
