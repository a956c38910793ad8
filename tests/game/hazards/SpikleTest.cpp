#include <gtest/gtest.h>

#include <algorithm>

#include "game/hazards/Spikle.h"
#include "game/hazards/SpiklePath.h"
#include "game/hero/HeroShield.h"
#include "game/hero/Powerup.h"
#include "platform/render/LineRenderer.h"
#include "platform/tween/Tween.h"
#include "tests/game/hazards/HazardFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;

TEST(SpiklePingPong, RisesToMaxFallsBackAndRepeats) {
    struct Case {
        float value, expected;
    } cases[] = {
        {0, -100},    {100, 0},    {200, 100}, {300, 0},   {400, -100},  // one period, 2L = 400
        {399, -99},   {401, -99},  {600, 100}, {-50, -50}, {-200, 100},  // wraps both ways
        {4000, -100}, {4200, 100},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Spikle::PingPong(c.value, -100, 100), c.expected, 1e-3f) << c.value;
    EXPECT_FLOAT_EQ(Spikle::PingPong(5, 2, 4), 3);  // a range that does not start at 0
}

class SpikleTest : public ::testing::Test, protected testing_support::HazardFixture {
protected:
    // Far enough from the hero (at the origin) that it never touches them.
    Spikle& MakeSpikle(int id, Vec3 at) { return *Make(id, at).GetComponent<Spikle>(); }
    static constexpr Vec3 kAway{800, 0, 0};
    SpiklePath* PathOf(Spikle& s) { return s.path ? s.path->GetComponent<SpiklePath>() : nullptr; }
};

// Made during a freeze, each kind stands at the start of its path from its first frame and
// stays there; after the freeze it goes on from where its clock stopped.
TEST_F(SpikleTest, FrozenSpiklesStandAtTheStartOfTheirPathThenMoveOn) {
    const Vec3 at{300, 20, 0};
    struct Case {
        int id;
        Vec3 start;  // where the first update puts it (within one frame of travel)
        size_t points;
        float repeats;
    } cases[] = {
        {ids.spikleStatic, at, 0, 0},
        {ids.spikleLeftRight, {at.x - 100, at.y, 0}, 2, 20},
        {ids.spikleUpDown, {at.x, at.y - 100, 0}, 2, 20},
        {ids.spikleCircle, {at.x, at.y + 100, 0}, 37, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Freeze(0);
        Spikle& s = MakeSpikle(c.id, at);
        Frames(1);
        const float oneFrame = s.speed / 60.0f + 1e-3f;
        Vec3 p = s.transform().position();
        EXPECT_NEAR(p.x, c.start.x, oneFrame);
        EXPECT_NEAR(p.y, c.start.y, oneFrame);
        Frames(30);
        EXPECT_EQ(s.transform().position(), p) << "no movement while frozen";
        SpiklePath* path = PathOf(s);
        if (c.points == 0) {
            EXPECT_EQ(path, nullptr);
        } else {
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(path->transform().position(), at) << "the path stands at the spikle's origin";
            ASSERT_EQ(path->lr->positions().size(), c.points);
            EXPECT_FLOAT_EQ(path->lr->textureScale.x, c.repeats);
            Vec3 first = path->lr->positions().front(), last = path->lr->positions().back();
            if (c.points == 37) {
                EXPECT_NEAR(Vec3::Distance(first, last), 0, 1e-3f) << "the circle closes";
            }
        }
        const float clock = s.myTime;
        tm->ResetEnemyTimeScale();
        Frames(6);
        EXPECT_NEAR(s.myTime, clock + 0.1f, 1e-4f) << "the clock resumes where it stopped";
        if (c.points != 0) {
            EXPECT_NE(s.transform().position(), p);
        }
        platform::Destroy(s.gameObject());
    }
}

TEST_F(SpikleTest, SpeedRisesWithTheLevelUpTo200) {
    for (auto [level, speed] :
         {std::pair{0, 100.0f}, {2, 104.0f}, {49, 198.0f}, {50, 200.0f}, {80, 200.0f}}) {
        BlockChunk::LEVEL = level;
        EXPECT_FLOAT_EQ(MakeSpikle(ids.spikleUpDown, kAway).speed, speed) << level;
    }
}

// The circle's phase wraps at 360 radians, where the spikle jumps back to the top.
TEST_F(SpikleTest, CircleStartsAtTheTopGoesClockwiseAndWrapsAt360Radians) {
    Spikle& s = MakeSpikle(ids.spikleCircle, kAway);
    Frames(1);
    s.myTime =
        0.5f * platform::kPi * s.circle_rad / s.speed - 1.0f / 60.0f;  // a quarter turn after the next frame
    Frames(1);
    EXPECT_NEAR(s.transform().position().x, kAway.x + 100, 0.01f);
    EXPECT_NEAR(s.transform().position().y, 0, 0.01f);
    s.myTime = 360.0f * s.circle_rad / s.speed + 0.001f;
    Frames(1);
    Vec3 p = s.transform().position();
    float theta = (s.myTime * s.speed / s.circle_rad) - 360.0f;
    EXPECT_NEAR(p.x, kAway.x + 100 * std::sin(theta), 0.05f);
    EXPECT_NEAR(p.y, 100 * std::cos(theta), 0.05f);
}

TEST_F(SpikleTest, PulsesOnKicksFrozenOrNotButNotWhileAPulseRuns) {
    Spikle& s = MakeSpikle(ids.spikleStatic, kAway);
    Frames(1);
    platform::Transform& visual = *s.transform().GetChild(0);
    Freeze(0);
    EXPECT_FALSE(platform::Tweens::IsTweening(visual));
    BeatDetection::THEKICK = 2;
    Frames(1);
    EXPECT_TRUE(platform::Tweens::IsTweening(visual)) << "pulses while frozen";
    Frames(3);  // kicks closer than the punch give one pulse
    EXPECT_EQ(platform::Tweens::Kill(visual), 1);
    BeatDetection::THEKICK = 1;
    Frames(1);
    EXPECT_FALSE(platform::Tweens::IsTweening(visual));
}

// Kicks on every frame for a second: the punches a spikle's visual gets, and how far it swells.
struct Pulses {
    int punches = 0;
    float widest = 0;
};

// With "reduce flashing" on, at most three punches a second at half depth; off, one whenever
// the last is over (a punch lasts 0.1 s), as deep as ever. The setting applies from the next
// kick on.
TEST_F(SpikleTest, ReducedFlashingPulsesAtMostThreeTimesASecondAtHalfDepth) {
    Spikle& s = MakeSpikle(ids.spikleStatic, kAway);
    Frames(1);
    platform::Transform& visual = *s.transform().GetChild(0);
    auto second = [&](int reduce) {
        host.prefs().SetInt("reduce_flashing", reduce);
        Pulses p;
        BeatDetection::THEKICK = 2;
        for (int f = 0; f < 60; ++f) {
            bool before = platform::Tweens::IsTweening(visual);
            Frames(1);
            if (!before && platform::Tweens::IsTweening(visual)) ++p.punches;
            p.widest = std::max(p.widest, visual.localScale().x);
        }
        BeatDetection::THEKICK = 1;
        Frames(30);  // the last punch ends, and more than the gap passes
        return p;
    };
    Pulses on = second(1);
    EXPECT_EQ(on.punches, 3);
    EXPECT_LE(on.widest, 1 + s.s * s.calm_depth + 0.01f);
    Pulses off = second(0);
    EXPECT_GE(off.punches, 8);
    EXPECT_GT(off.widest, 1 + s.s * 0.9f);
    EXPECT_EQ(second(1).punches, 3);
}

// Only circling spikles ask for a power-up; it stands at the centre of the circle, in the chunk.
TEST_F(SpikleTest, OnlyACirclingSpikleGuardsAPowerUp) {
    BlockChunk::COUNT = 1;
    for (int id : {ids.spikleStatic, ids.spikleUpDown, ids.spikleLeftRight}) MakeSpikle(id, kAway);
    Frames(1);
    EXPECT_TRUE(host.scene().FindAll<Powerup>().empty());
    MakeSpikle(ids.spikleCircle, {1200, 40, 0});
    Frames(1);
    auto items = host.scene().FindAll<Powerup>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->transform().position(), (Vec3{1200, 40, 0}));
    EXPECT_EQ(items[0]->transform().parent(), &chunk->transform());
    EXPECT_EQ(Count("powerup_given"), 1);
}

// A hero that touches a spikle kills it; a shield saves the hero once.
TEST_F(SpikleTest, ContactKillsTheSpikleAndTheHeroUnlessShielded) {
    for (bool shielded : {true, false}) {
        SCOPED_TRACE(shielded);
        Hero& h = FirstHero();
        if (shielded) h.ShieldUp();
        Vec3 p = h.transform().position();
        Spikle& s = MakeSpikle(ids.spikleStatic, {p.x + 30, p.y, 0});
        Frames(3);
        EXPECT_TRUE(s.isDead());
        EXPECT_TRUE(s.cc->isTrigger()) << "heroes pass through a dead spikle";
        EXPECT_EQ(h.isDead(), !shielded);
        EXPECT_FALSE(h.hero_shield->_isUp);
        Frames(25);
        EXPECT_NEAR(s.transform().localScale().x, 0, 1e-4f) << "shrunk away";
    }
}

TEST_F(SpikleTest, ADeadHeroLeavesASpikleAlive) {
    Hero& h = FirstHero();
    h.TakeHit(true);
    Vec3 p = h.transform().position();
    Spikle& s = MakeSpikle(ids.spikleStatic, {p.x + 30, p.y, 0});
    Frames(3);
    EXPECT_FALSE(s.isDead());
}

}  // namespace
}  // namespace game
