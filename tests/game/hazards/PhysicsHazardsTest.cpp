/*
 * Runs the troll ball, the cross and the black hole in a small live scene and checks how they
 * move, freeze and treat a hero. Tests create instances from the level's piece templates through
 * the fixture, then advance the scene frame by frame, 60 to the second, so a freeze given in
 * seconds ends at a known frame. The footprint test runs no frames and only measures the
 * templates. Most black hole tests call the trigger handler directly, so the result can be read
 * before physics moves anything; one goes through real contacts.
 */
#include <gtest/gtest.h>

#include "game/hazards/BlackHoleCore.h"
#include "game/hazards/Cross.h"
#include "game/hazards/Spikle.h"
#include "game/hazards/TrollBall.h"
#include "game/hero/HeroShield.h"
#include "game/level/Props.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "scene/art/ArtHazards.h"
#include "tests/game/hazards/HazardFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

class PhysicsHazardsTest : public ::testing::Test, protected testing_support::HazardFixture {};

TEST_F(PhysicsHazardsTest, TrollBallHangsThroughAFreezeThenFallsFromRest) {
    Freeze(1);
    GameObject& ball = Make(ids.trollBall, {0, 100, 0});
    platform::Rigidbody2D& body = *ball.GetComponent<platform::Rigidbody2D>();
    // Half of the one-second freeze: 30 of its 60 frames.
    Frames(30);
    // Its first physics step comes before its first frame update: it may sink by one step.
    EXPECT_NEAR(ball.transform().position().y, 100, 1.5f);
    EXPECT_EQ(body.gravityScale(), 0);
    // Together with the 30 above this makes 61 frames, one past the end of the freeze.
    Frames(31);
    EXPECT_EQ(body.gravityScale(), 1) << "gravity back after the freeze";
    float y0 = ball.transform().position().y;
    Frames(10);
    EXPECT_LT(ball.transform().position().y, y0 - 5);
    // A new freeze stops it mid-fall at once.
    Freeze(0);
    // Gravity off alone would let the ball coast on at the speed it has gained, so the velocity
    // must be cleared as well.
    Frames(1);
    EXPECT_EQ(body.velocity(), (Vec2{0, 0}));
}

TEST_F(PhysicsHazardsTest, TrollBallWithoutGravityNeverGetsIt) {
    GameObject& ball = Make(ids.trollBall, {0, 100, 0});
    // Set before the first frame, so the ball never runs with any other scale.
    ball.GetComponent<platform::Rigidbody2D>()->SetGravityScale(0);  // as a template might have it
    Frames(2);
    Freeze(0.5f);
    // The freeze lasts 30 frames. Running 60 goes past its end, where restoring a fixed 1 instead
    // of the ball's own scale would show.
    Frames(60);
    EXPECT_EQ(ball.GetComponent<platform::Rigidbody2D>()->gravityScale(), 0);
    EXPECT_NEAR(ball.transform().position().y, 100, 1.5f);
}

TEST_F(PhysicsHazardsTest, TrollBallGoesWhenTheViewLeavesIt) {
    GameObject& ball = Make(ids.trollBall, {-700, 100, 0});  // view half width 480 at 3:2
    // The reference turns false once the object is destroyed, so it can be tested when the ball
    // itself may no longer be touched.
    platform::Ref<GameObject> ref(&ball);
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(PhysicsHazardsTest, CrossSpinsAtTheLevelSpeedAndStopsThroughAFreeze) {
    // The pairs fit 1 + 0.05 * level with a ceiling of 3: level 2 gives 1.1, level 40 gives 3.0,
    // and level 60 would give 4.0 but stays at 3.0.
    for (auto [level, factor] : {std::pair{2, 1.1f}, {40, 3.0f}, {60, 3.0f}}) {
        SCOPED_TRACE(level);
        BlockChunk::LEVEL = level;
        // Read from the template, because the instance's motor already carries the level factor
        // after its first frame.
        const float base = pieces->objects[static_cast<size_t>(ids.cross)]
                               ->GetComponent<platform::HingeJoint2D>()
                               ->motor()
                               .motorSpeed;
        GameObject& cross = Make(ids.cross, {100 + 300.0f * level, 50, 0});
        platform::HingeJoint2D& j = *cross.GetComponent<platform::HingeJoint2D>();
        Frames(1);
        EXPECT_NEAR(j.motor().motorSpeed, base * factor, 1e-3f);
        // The joint must be pinned where this cross was placed, 700 for level 2, or it would swing
        // towards some other point.
        EXPECT_EQ(j.connectedAnchor(), (Vec2{100 + 300.0f * level, 50}));
        Frames(20);
        EXPECT_TRUE(j.useMotor());
        EXPECT_NE(cross.transform().rotation(), 0);
        Freeze(0.5f);
        Frames(1);
        EXPECT_FALSE(j.useMotor());
        float angle = cross.transform().rotation();
        Frames(20);
        EXPECT_NEAR(cross.transform().rotation(), angle, 0.5f) << "stands still without drive";
        EXPECT_FALSE(j.useMotor());
        // The freeze is 30 frames long. The 21 run so far lie inside it, and these 15 bring the
        // count to 36, past its end.
        Frames(15);
        EXPECT_TRUE(j.useMotor()) << "the motor resumes after the freeze";
        EXPECT_NEAR(j.motor().motorSpeed, base * factor, 1e-3f);
        platform::Destroy(cross);
        Frames(1);
    }
}

// A hazard stands at the centre of the free rectangle it reserves; its whole reach (path and
// radius, arms, pull) must stay inside, or it would cut into blocks and spikes.
TEST_F(PhysicsHazardsTest, EveryHazardsReachStaysInsideItsFootprint) {
    auto props = [&](int id) -> const Props& {
        return *pieces->objects[static_cast<size_t>(id)]->GetComponent<Props>();
    };
    auto spikle = [&](int id) -> const Spikle& {
        return *pieces->objects[static_cast<size_t>(id)]->GetComponent<Spikle>();
    };
    const float r = pieces->objects[static_cast<size_t>(ids.spikleStatic)]
                        ->GetComponent<platform::CircleCollider2D>()
                        ->radius();
    // The circling spikle's path_size serves all three moving kinds below. If the kinds get
    // different sizes, each case needs its own.
    const float path = spikle(ids.spikleCircle).path_size;
    // The cross turns, so half the length of its first box counts as reach on both axes.
    const float arm = 0.5f * pieces->objects[static_cast<size_t>(ids.cross)]
                                 ->GetComponents<platform::BoxCollider2D>()[0]
                                 ->size()
                                 .x;
    struct Case {
        const char* name;
        int id;
        Vec2 reach;
    } cases[] = {
        {"static spikle", ids.spikleStatic, {r, r}},
        {"left-right spikle", ids.spikleLeftRight, {path + r, r}},
        {"up-down spikle", ids.spikleUpDown, {r, path + r}},
        {"circling spikle", ids.spikleCircle, {path + r, path + r}},
        {"cross", ids.cross, {arm, arm}},
        {"black hole",
         ids.blackHole,
         {scene::HazardArt::kBlackHole * 0.5f, scene::HazardArt::kBlackHole * 0.5f}},
    };
    for (const Case& c : cases) {
        const Props& p = props(c.id);
        // A cell is 64 units, so size * 32 is half the footprint: 4 cells leave 128 units on
        // either side of the centre, before the offset is added.
        EXPECT_LE(c.reach.x, p.size.x * 32 + p.offset.x) << c.name;
        EXPECT_LE(c.reach.y, p.size.y * 32 + p.offset.y) << c.name;
    }
}

class BlackHoleTest : public PhysicsHazardsTest {
protected:
    BlackHoleCore& Hole() { return *Make(ids.blackHole, {200, 0, 0}).GetComponent<BlackHoleCore>(); }
    // A block as the chunk builds them, over the whole height of the view.
    void Wall(float x) {
        // The box is 2000 units square and centred on x, so Wall(500) fills x from -500 to 1500
        // and y from -1000 to 1000.
        GameObject& b = host.scene().CreateObject("block");
        b.SetLayer(platform::LayerMask::NameToLayer("Block"));
        b.AddComponent<platform::BoxCollider2D>(Vec2{2000, 2000});
        b.transform().SetPosition({x, 0, 0});
        Frames(1);
    }
};

// Thrown forward by 0 to half a view width, to a height at least 128 inside the view.
TEST_F(BlackHoleTest, ThrowsForwardIntoOpenSpaceAndTheHeroLives) {
    BlackHoleCore& hole = Hole();
    Frames(1);
    Hero& h = FirstHero();
    platform::Rigidbody2D& rb = *h.rb2d();
    const float horz = CameraFollow::instance()->camHorzExtent(),
                vert = CameraFollow::instance()->camVertExtent();
    ASSERT_GT(horz, 0);
    // Starting values beyond any position, so the first throw sets both.
    float minDx = 1e9f, maxDx = -1e9f;
    for (int i = 0; i < 200; ++i) {
        // Back to the origin each time, so the position after the throw is also the distance
        // thrown.
        h.transform().SetPosition({0, 0, 0});
        rb.SetVelocity({120, -40});
        hole.OnTriggerEnter2D(*h.c_collider);
        Vec3 p = h.transform().position();
        minDx = std::min(minDx, p.x);
        maxDx = std::max(maxDx, p.x);
        ASSERT_LE(std::fabs(p.y), vert - 128);
        ASSERT_EQ(rb.velocity(), (Vec2{120, -40})) << "keeps its velocity";
    }
    EXPECT_GE(minDx, 0) << "never backward";
    EXPECT_LE(maxDx, horz);
    // A loose bound: 200 throws must spread over more than half the range, which fails if they all
    // land in one place but does not depend on the exact draws.
    EXPECT_GT(maxDx - minDx, horz * 0.5f) << "spread over the range";
    EXPECT_FALSE(h.isDead());
    EXPECT_EQ(Count("warp"), 200);
}

TEST_F(BlackHoleTest, AHeroThrownIntoBlocksDiesEvenShielded) {
    BlackHoleCore& hole = Hole();
    Wall(500);  // covers every landing place
    Hero& h = FirstHero();
    h.ShieldUp();
    hole.OnTriggerEnter2D(*h.c_collider);
    EXPECT_TRUE(h.isDead());
    EXPECT_FALSE(h.hero_shield->_isUp);
    EXPECT_EQ(h.hitBy(), hole.gameObject().name()) << "the trace names what killed it";
}

// Through the physics: a live hero running into the core is thrown; a dead one falls through.
TEST_F(BlackHoleTest, ALiveHeroRunningInIsThrownADeadOneIsNot) {
    Make(ids.blackHole, {120, 0, 0});
    Hero& h = FirstHero();
    Seconds(1.5f);
    EXPECT_EQ(Count("warp"), 1);
    EXPECT_GT(h.transform().position().x, 120);
    h.TakeHit(true);
    Frames(1);
    h.transform().SetPosition({60, 0, 0});
    // A sleeping body would not be moved by the step. At 300 units a second it covers the 60 units
    // to the hole in 0.2 s, well within the half second run below.
    h.rb2d()->WakeUp();
    h.rb2d()->SetVelocity({300, 0});
    Make(ids.blackHole, {120, 0, 0});
    Seconds(0.5f);
    // Still the one throw from the first half of the test.
    EXPECT_EQ(Count("warp"), 1);
}

TEST_F(BlackHoleTest, OtherObjectsAreMovedAndNothingElse) {
    BlackHoleCore& hole = Hole();
    Wall(500);
    GameObject& thing = host.scene().CreateObject("thing");
    auto& c = thing.AddComponent<platform::CircleCollider2D>(5.0f);
    thing.transform().SetPosition({-50, 0, 0});
    hole.OnTriggerEnter2D(c);
    // The wall fills the landing places here too, yet an object without a Hero is just moved,
    // forward or not at all.
    EXPECT_GE(thing.transform().position().x, -50);
    EXPECT_EQ(Count("warp"), 0);
}

}  // namespace
}  // namespace game
