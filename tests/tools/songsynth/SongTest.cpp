#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/tools/songsynth/Bands.h"
#include "tools/songsynth/Song.h"
#include "tools/songsynth/Songs.h"
#include "tools/songsynth/Synth.h"

namespace songsynth {
namespace {

// Fraction of hits after which the band's energy over `window` frames is at least `factor` times
// the energy over the same span just before the hit.
double FractionRising(const std::vector<float>& band, const std::vector<int64_t>& hits, int64_t window,
                      double factor) {
    if (hits.empty()) return 0.0;
    int rising = 0;
    for (int64_t h : hits) {
        if (Energy(band, h, h + window) >= factor * Energy(band, h - window, h)) ++rising;
    }
    return static_cast<double>(rising) / hits.size();
}

bool ValidSteps(const std::string& s, const std::string& alphabet) {
    return s.size() == 16 && s.find_first_not_of(alphabet) == std::string::npos;
}

TEST(Catalogue, SongsAreWellFormedAndVaried) {
    const std::vector<SongDef> songs = Catalogue();
    ASSERT_GE(songs.size(), 6u);
    std::set<std::string> ids, styles;
    for (const SongDef& s : songs) {
        SCOPED_TRACE(s.id);
        ids.insert(s.id);
        styles.insert(s.style);
        EXPECT_FALSE(s.title.empty());
        EXPECT_GE(s.bpm, 90.0f);
        EXPECT_LE(s.bpm, 175.0f);
        const double seconds = TotalBars(s) * SecondsPerBar(s);
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds + 3.0, 150.0);
        EXPECT_GE(s.sections.size(), 5u) << "intro, sections and an ending";
        for (const DrumPattern& p : s.drumPatterns) {
            EXPECT_TRUE(ValidSteps(p.kick, "xo.")) << p.kick;
            EXPECT_TRUE(ValidSteps(p.snare, "xo.")) << p.snare;
            EXPECT_TRUE(ValidSteps(p.hat, "xoO.")) << p.hat;
        }
        EXPECT_TRUE(ValidSteps(s.bassRhythm, "rfot-.")) << s.bassRhythm;
        EXPECT_TRUE(ValidSteps(s.chordRhythm, "x-.")) << s.chordRhythm;
        EXPECT_TRUE(ValidSteps(s.arpRhythm, "x-.")) << s.arpRhythm;
        bool hasBreak = false;
        for (const Section& sec : s.sections) {
            EXPECT_LT(sec.drums, static_cast<int>(s.drumPatterns.size())) << sec.name;
            EXPECT_LT(sec.progression, static_cast<int>(s.progressions.size())) << sec.name;
            EXPECT_GT(sec.bars, 0) << sec.name;
            hasBreak = hasBreak || sec.drums < 0 || sec.hatsOnly;
        }
        EXPECT_TRUE(hasBreak) << "somewhere the drums drop out";
    }
    EXPECT_EQ(ids.size(), songs.size());
    EXPECT_EQ(styles.size(), songs.size());
}

// A two-bar song of drums only, silent until its first kick: small enough to check by the sample.
SongDef DrumsOnly() {
    SongDef s;
    s.id = "test";
    s.bpm = 120.0f;
    s.progressions = {{0}};
    s.drumPatterns = {{"....x.......x...", "........x.......", "..............x."}};
    s.sections = {{"a", 2, 0, false, false, false, false, false, false, false, -1, 0, 1.0f}};
    return s;
}

TEST(RenderSong, HitsStartOnTheirListedFrame) {
    const RenderedSong r = RenderSong(DrumsOnly());
    // 120 BPM: a sixteenth is 6000 frames and a bar 96000.
    EXPECT_EQ(r.kick, (std::vector<int64_t>{24000, 72000, 120000, 168000}));
    EXPECT_EQ(r.snare, (std::vector<int64_t>{48000, 144000}));
    EXPECT_EQ(r.hat, (std::vector<int64_t>{84000, 180000}));
    size_t first = 0;
    while (first < r.audio.Frames() && r.audio.left[first] == 0.0f && r.audio.right[first] == 0.0f) ++first;
    EXPECT_GE(first, 24000u);
    EXPECT_LE(first, 24001u) << "the attack ramp starts from zero on the hit's own frame";
}

TEST(RenderSong, SameSeedSameSamplesOtherSeedOtherSamples) {
    SongDef s = Catalogue().front();
    s.sections.resize(3);  // intro, verse and build are enough to exercise every part
    const RenderedSong a = RenderSong(s);
    const RenderedSong b = RenderSong(s);
    EXPECT_EQ(a.audio.left, b.audio.left);
    EXPECT_EQ(a.audio.right, b.audio.right);
    EXPECT_EQ(a.kick, b.kick);
    EXPECT_EQ(a.hat, b.hat);
    s.seed += 1;
    const RenderedSong c = RenderSong(s);
    EXPECT_NE(a.audio.left, c.audio.left);
}

class CatalogueSong : public testing::TestWithParam<int> {};

// Renders a whole song: the ground truth lies within it, sorted, and each listed hit is heard in
// its own band, which is what the game's spectral beat detector relies on.
TEST_P(CatalogueSong, GroundTruthIsHeardInItsBand) {
    const SongDef song = Catalogue()[GetParam()];
    const RenderedSong r = RenderSong(song);
    const int64_t frames = static_cast<int64_t>(r.audio.Frames());
    EXPECT_GE(r.Duration(), 60.0);
    EXPECT_LE(r.Duration(), 150.0);
    EXPECT_LE(r.audio.Peak(), MASTER_CEILING + 1e-6f);
    for (const std::vector<int64_t>* hits : {&r.kick, &r.snare, &r.hat}) {
        ASSERT_GT(hits->size(), 50u);
        EXPECT_TRUE(std::adjacent_find(hits->begin(), hits->end(), std::greater_equal<int64_t>()) ==
                    hits->end())
            << "strictly ascending";
        EXPECT_GE(hits->front(), 0);
        EXPECT_LT(hits->back(), frames);
    }
    // Not a fixed grid: some bars vary the pattern, fills and breaks change the spacing.
    std::set<int64_t> gaps;
    for (size_t i = 1; i < r.kick.size(); ++i) gaps.insert(r.kick[i] - r.kick[i - 1]);
    EXPECT_GE(gaps.size(), 3u);

    const int64_t window = SAMPLE_RATE / 40;  // 25 ms
    const double kicks = FractionRising(Band(r.audio, 0, 120), r.kick, window, 1.5);
    const double snares = FractionRising(Band(r.audio, 1000, 5000), r.snare, window, 1.5);
    const double hats = FractionRising(Band(r.audio, 9000, 0), r.hat, window / 2, 1.5);
    EXPECT_GE(kicks, 0.9);
    EXPECT_GE(snares, 0.9);
    EXPECT_GE(hats, 0.9);
}

std::string SongName(const testing::TestParamInfo<int>& p) {
    std::string id = Catalogue()[p.param].id;
    std::replace(id.begin(), id.end(), '-', '_');
    return id;
}

INSTANTIATE_TEST_SUITE_P(AllSongs, CatalogueSong, testing::Range(0, static_cast<int>(Catalogue().size())),
                         SongName);

}  // namespace
}  // namespace songsynth
