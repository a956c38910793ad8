/*
 * Pins down how detected onsets are scored against true ones: one-to-one matching within 50 ms,
 * the ratios worked out from the hits, and the merging of several onset lists into one.
 */
#include <gtest/gtest.h>

#include "tools/beat-accuracy/OnsetScore.h"

namespace tools {
namespace {

TEST(OnsetScoreTest, EachOnsetMatchesAtMostOnceWithinTheWindow) {
    struct Case {
        const char* what;
        std::vector<double> truth, detections;
        int hits;
    };
    // In the stealing case 1.04 lies 40 ms from both 1.0 and 1.08, while 1.1 reaches only 1.08, so
    // two hits need 1.04 paired with 1.0.
    const Case cases[] = {
        {"exact", {1.0, 2.0}, {1.0, 2.0}, 2},
        {"edges of the window count, beyond does not", {1.0, 2.0}, {1.05, 1.9499}, 1},
        {"two detections for one onset: one hit", {1.0}, {0.98, 1.02}, 1},
        {"one detection between two onsets: one hit", {1.0, 1.06}, {1.03}, 1},
        {"greedy must not steal: the early detection serves the early onset", {1.0, 1.08}, {1.04, 1.1}, 2},
        {"unsorted input", {2.0, 1.0}, {1.01, 2.01}, 2},
        {"nothing detected", {1.0}, {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ScoreOnsets(c.truth, c.detections).hits, c.hits) << c.what;
}

TEST(OnsetScoreTest, PrecisionRecallAndFMeasure) {
    OnsetScore s = ScoreOnsets({1, 2, 3, 4}, {1, 2, 2.5});
    EXPECT_DOUBLE_EQ(s.precision(), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.recall(), 0.5);
    EXPECT_NEAR(s.fmeasure(), 2 * (2.0 / 3) * 0.5 / (2.0 / 3 + 0.5), 1e-12);
    // Two empty lists must give 0, not the NaN of 0/0.
    EXPECT_EQ(ScoreOnsets({}, {}).fmeasure(), 0.0);
}

TEST(OnsetScoreTest, MergeCountsCoincidentOnsetsOnce) {
    EXPECT_EQ(MergeOnsets({{1.0, 2.0}, {1.0, 1.5, 2.005}}), (std::vector<double>{1.0, 1.5, 2.0}));
}

}  // namespace
}  // namespace tools
