/*
 * Runs punch, shake and text tweens frame by frame on the fixture's host and looks at what they
 * leave on a transform or pass to a setter. The motion tests sample the path for its limits, then
 * require the exact starting value at the end, since an effect that left a small error would make
 * objects drift when repeated. The text tests collect each string the tween hands out and check
 * how it grows into the full text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "tests/platform/tween/TweenFixture.h"

namespace platform {
namespace {

class TweenEffects : public TweenFixture {
  protected:
    // Samples the local scale every frame for `seconds`.
    std::vector<Vec3> Record(float seconds) {
        std::vector<Vec3> out;
        // Each sample is taken after its frame has run, so the value before the first frame is not
        // in the list and the last entry shows the state at the end of the time.
        for (int i = 0; i < static_cast<int>(seconds * kFps); ++i) {
            host.RunFrame();
            out.push_back(tf().localScale());
        }
        return out;
    }
};

TEST_F(TweenEffects, PunchSwingsAroundTheStartAndComesBackExactly) {
    struct Case {
        int vibrato;
        float elasticity;
        float lowest;  // deepest swing past the start, as a fraction of the punch
    };
    // Elasticity beyond 1 counts as 1: swings never go further back than forwards.
    for (Case c : {Case{10, 1, -0.5f}, Case{10, 0, 0.0f}, Case{0, 10, 0.0f}, Case{15, 10, -0.5f}}) {
        SCOPED_TRACE(c.vibrato);
        const Vec3 rest{0.7f, 1.3f, 1};
        tf().SetLocalScale(rest);
        Tween::PunchScale(tf(), {0.5f, 0.5f, 0.5f}, 0.5f, c.vibrato, c.elasticity);
        std::vector<Vec3> scale = Record(0.5f);
        float highest = -1e9f, lowest = 1e9f;
        for (const Vec3& s : scale) {
            // Expresses the offset as a fraction of the punch: an x of 0.95 from a rest of 0.7 is
            // 0.25 / 0.5 = 0.5.
            float swing = (s.x - rest.x) / 0.5f;
            highest = std::max(highest, swing);
            lowest = std::min(lowest, swing);
            EXPECT_NEAR(s.x - rest.x, s.y - rest.y, 1e-6f);  // one swing for every axis
        }
        EXPECT_GT(highest, 0.9f);  // the first swing reaches (nearly, between frames) the full punch
        EXPECT_LE(highest, 1.0f + 1e-5f);
        if (c.lowest < 0)
            EXPECT_LT(lowest, c.lowest);
        else
            EXPECT_GE(lowest, -1e-6f);
        EXPECT_GE(lowest, -1.0f - 1e-5f);
        // Compared exactly: adding and removing offsets on values like 0.7 could leave rounding
        // behind.
        EXPECT_EQ(scale.back(), rest);
        // The next case uses the same transform, so no tween may still be writing to it.
        EXPECT_FALSE(Tweens::IsTweening(tf()));
    }
}

TEST_F(TweenEffects, ShakeStaysWithinItsStrengthAndComesBackExactly) {
    const Vec3 rest{2, 2, 1};
    tf().SetLocalScale(rest);
    Tween::ShakeScale(tf(), 0.5f, {0.5f, 0.25f, 0}, 10, 90);
    std::vector<Vec3> scale = Record(0.5f);
    int moved = 0;
    for (const Vec3& s : scale) {
        EXPECT_LE(std::fabs(s.x - rest.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(s.y - rest.y), 0.25f + 1e-5f);
        // A strength of 0 must leave the axis untouched, not merely close.
        EXPECT_EQ(s.z, rest.z);
        if (s != rest) ++moved;
    }
    // A shake that never moved would pass the limits above, so more than half the frames must be
    // away from rest.
    EXPECT_GT(moved, static_cast<int>(scale.size()) / 2);
    EXPECT_EQ(scale.back(), rest);
}

TEST_F(TweenEffects, WithoutRandomnessAShakeGoesBackAndForthOnOneLine) {
    tf().SetLocalScale({1, 1, 1});
    Tween::ShakeScale(tf(), 1.0f, 1.0f, 5, 0, false);
    std::vector<Vec3> scale = Record(1.0f);
    // Every offset is a multiple of the first direction.
    Vec2 dir{};
    // Very short offsets are skipped because their direction is mostly rounding. The absolute
    // value accepts a dot product of -1 as well as 1, so swings to either side count as the same
    // line.
    for (const Vec3& s : scale)
        if (Vec2 o{s.x - 1, s.y - 1}; o.magnitude() > 0.1f) {
            if (dir == Vec2{}) dir = o.normalized();
            EXPECT_NEAR(std::fabs(Vec2::Dot(o.normalized(), dir)), 1.0f, 1e-3f);
        }
    // Fails if no offset was long enough to set a direction, in which case the loop would have
    // checked nothing.
    EXPECT_NE(dir, Vec2{});
}

TEST_F(TweenEffects, ShakesRepeatWithTheSameSeedAndDifferWithAnother) {
    // Each run builds its own host from the seed, so no random state carries over from another
    // run.
    auto run = [](uint32_t seed) {
        Host h(Config(seed));
        h.AddService<Tweener>();
        GameObject& o = h.scene().CreateObject("o");
        Tween::ShakeScale(o.transform(), 0.5f, 0.3f, 10, 70);
        std::vector<Vec3> out;
        // Stops while the shake is still going, so the lists compare moving values rather than the
        // common resting one.
        for (int i = 0; i < 16; ++i) {
            h.RunFrame();
            out.push_back(o.transform().localScale());
        }
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(TweenEffects, AnEndlessShakeKilledWithCompletionRestsAtItsStart) {
    // A pulsing ball: shaken forever, then on its death the shake is completed and it shrinks.
    tf().SetLocalScale({1, 1, 1});
    Tween::ShakeScale(tf(), 2.25f, 0.1f, 2, 70).SetLoops(INT_MAX);
    // Four loops of 2.25 seconds end at 9, so the shake is caught one second into its fifth and
    // away from rest.
    Seconds(10.0f);
    EXPECT_TRUE(Tweens::IsTweening(tf()));
    EXPECT_NE(tf().localScale(), Vec3(1, 1, 1));
    // Completing a shake means going back to where it started; the result is the number of tweens
    // killed.
    EXPECT_EQ(Tweens::Kill(tf(), true), 1);
    EXPECT_EQ(tf().localScale(), Vec3(1, 1, 1));
    Tween::Scale(tf(), {0, 0, 0}, 0.3f).SetEase(Ease::OutCubic);
    // Slightly longer than the tween, so its last frame is surely included.
    Seconds(0.3125f);
    EXPECT_EQ(tf().localScale(), Vec3(0, 0, 0));
}

TEST_F(TweenEffects, PunchPositionAndShakePositionMoveTheLocalPosition) {
    tf().SetLocalPosition({10, 20, 3});
    Tween::PunchPosition(tf(), {0, 8, 0}, 0.25f, 4, 0.5f);
    Seconds(0.0625f);
    EXPECT_GT(tf().localPosition().y, 20.0f);
    // With the time already run this passes the end of the punch, so the next effect starts from
    // the restored position.
    Seconds(0.25f);
    EXPECT_EQ(tf().localPosition(), Vec3(10, 20, 3));
    Tween::ShakePosition(tf(), 0.25f, {3, 3, 0});
    Seconds(0.0625f);
    EXPECT_NE(tf().localPosition(), Vec3(10, 20, 3));
    Seconds(0.25f);
    EXPECT_EQ(tf().localPosition(), Vec3(10, 20, 3));
}

TEST_F(TweenEffects, TextRevealsLeftToRight) {
    std::vector<std::string> seen;
    Tween::Text(
        obj, [&](const std::string& s) { seen.push_back(s); }, "Score 90", 0.5f);
    Seconds(0.5f);
    // One call per frame: 32 in half a second, so index 15 is the sixteenth frame, at a quarter
    // second.
    ASSERT_EQ(seen.size(), 32u);
    EXPECT_EQ(seen[15], "Scor");  // half way: 4 of 8 characters
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].compare(0, seen[i - 1].size(), seen[i - 1]), 0) << "frame " << i;
    }
    EXPECT_EQ(seen.back(), "Score 90");
}

TEST_F(TweenEffects, ScrambledTextShowsRandomDigitsWhereDigitsAreNotYetRevealed) {
    const std::string score = "1,250,075";
    std::vector<std::string> seen;
    Tween::Text(
        obj, [&](const std::string& s) { seen.push_back(s); }, score, 0.5f, true);
    Seconds(0.5f);
    bool scrambled = false;
    for (const std::string& s : seen) {
        // The length is full from the first frame on, with commas in place and random digits
        // standing in for those to come.
        ASSERT_EQ(s.size(), score.size());
        for (size_t i = 0; i < s.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(score[i])))
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(s[i])));
            else
                EXPECT_EQ(s[i], score[i]);
        }
        // Looks only at the tail "0,075"; one frame where it differs is enough to show scrambling.
        scrambled = scrambled || s.substr(4) != score.substr(4);
    }
    EXPECT_TRUE(scrambled);
    EXPECT_EQ(seen.back(), score);
}

TEST_F(TweenEffects, TextRevealCountsCharactersNotBytes) {
    // Eleven bytes but eight characters: the accented letter takes two bytes and the star three.
    const std::string text = "G\xC3\xA9nial \xE2\x98\x85";  // "Génial ★"
    std::vector<std::string> seen;
    Tween::Text(
        obj, [&](const std::string& s) { seen.push_back(s); }, text, 0.25f);
    Seconds(0.25f);
    for (const std::string& s : seen) {
        ASSERT_LE(s.size(), text.size());
        // Never cut inside a character: the next byte of the full text starts one.
        if (s.size() < text.size()) {
            // In UTF-8 a byte whose top two bits are 10 continues a character. A cut after the
            // first byte of the accented letter would leave 0xA9 next, and 0xA9 & 0xC0 is 0x80.
            EXPECT_NE(static_cast<unsigned char>(text[s.size()]) & 0xC0, 0x80) << s;
        }
    }
    EXPECT_EQ(seen.back(), text);
}

}  // namespace
}  // namespace platform
