/*
 * Checks the drum voices, the limiter and the envelope one at a time on short buffers, by measured
 * energy and peaks. Thresholds are loose bounds, so a voice can be retuned as long as its energy
 * stays in its band.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/songsynth/Bands.h"
#include "tools/songsynth/Songs.h"
#include "tools/songsynth/Synth.h"

namespace songsynth {
namespace {

// A highHz of 0 leaves the band open at the top, so Band(sound, 0, 0) is the whole sound and the
// result is a share of it.
double FractionIn(const StereoBuffer& sound, float lowHz, float highHz) {
    return Energy(Band(sound, lowHz, highHz)) / Energy(Band(sound, 0, 0));
}

// The beat detector tells the drums apart by band: kick low, snare body and wires in the middle,
// hats at the top. Every song's drums keep most of their energy in their own band.
TEST(Drums, EachLivesInItsOwnBand) {
    for (const SongDef& song : Catalogue()) {
        SCOPED_TRACE(song.id);
        Rng rng(3);
        StereoBuffer kick(SAMPLE_RATE), snare(SAMPLE_RATE), hat(SAMPLE_RATE);
        RenderKick(kick, 0, song.kick, 1.0f);
        RenderSnare(snare, 0, song.snare, 1.0f, 0.0f, rng);
        RenderHat(hat, 0, song.hat, 1.0f, false, 0.0f, rng);
        EXPECT_GT(FractionIn(kick, 0, 150), 0.8);
        EXPECT_GT(FractionIn(kick, 0, 250), 0.9);
        EXPECT_GT(FractionIn(snare, 150, 300), 0.15) << "body near 200 Hz";
        EXPECT_GT(FractionIn(snare, 1000, 6000), 0.15) << "wires up to a few kHz";
        EXPECT_LT(FractionIn(snare, 0, 100), 0.05);
        EXPECT_GT(FractionIn(hat, 6000, 0), 0.85);
        EXPECT_LT(FractionIn(hat, 0, 2000), 0.01);
    }
}

TEST(Limit, HoldsTheCeilingAndLeavesQuietAudioAlone) {
    StereoBuffer loud(SAMPLE_RATE), quiet(SAMPLE_RATE);
    // The sine peaks at 0.5, under the 0.8 ceiling, except for 99 frames at six times that level,
    // which only the limiter can bring down.
    for (size_t i = 0; i < loud.Frames(); ++i) {
        const float s = std::sin(2.0f * PI * 440.0f * i / SAMPLE_RATE);
        loud.left[i] = (i > 20000 && i < 20100) ? 3.0f * s : 0.5f * s;  // a sharp spike
        loud.right[i] = -loud.left[i];
        quiet.left[i] = quiet.right[i] = 0.5f * s;
    }
    const StereoBuffer before = quiet;
    Limit(loud, 0.8f);
    Limit(quiet, 0.8f);
    EXPECT_LE(loud.Peak(), 0.8f);
    EXPECT_GT(loud.Peak(), 0.7f);
    EXPECT_EQ(quiet.left, before.left);
}

TEST(Envelope, RisesHoldsAndReleasesToSilence) {
    Envelope env(Adsr{0.01f, 0.05f, 0.5f, 0.02f}, 0.2f);
    float peak = 0.0f, atGate = 0.0f;
    size_t n = 0;
    // atGate is overwritten on each pass, so after the loop it holds the last sample before the
    // gate ends, by when the level should have settled at 0.5.
    for (; n < static_cast<size_t>(0.2f * SAMPLE_RATE); ++n) peak = std::max(peak, atGate = env.Next());
    EXPECT_NEAR(peak, 1.0f, 0.01f);
    EXPECT_NEAR(atGate, 0.5f, 0.02f);
    while (!env.Done() && n < static_cast<size_t>(SAMPLE_RATE)) {
        env.Next();
        ++n;
    }
    EXPECT_TRUE(env.Done());
    EXPECT_LT(n, static_cast<size_t>(0.4f * SAMPLE_RATE));
}

}  // namespace
}  // namespace songsynth
