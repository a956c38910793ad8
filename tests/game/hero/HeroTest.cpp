/*
 * Tests a hero's life from its first placement to the end of the run: jumping, the speed cap,
 * growing and splitting, goal lines, shield and magnet, and the report of its death. The fixture
 * builds a camera, managers and the hero template in a fixed order, runs one frame so that the
 * manager places the first hero, and then switches the game live. Heroes hang without gravity
 * until a test raises onStartGame. Some tests call hero methods directly, others run frames and
 * watch the body through a probe that acts after the hero's own fixed step.
 */
#include "game/hero/Hero.h"

#include <gtest/gtest.h>

#include "game/flow/CameraFollow.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameWorld.h"
#include "game/hero/HeroManager.h"
#include "game/hero/HeroMagnet.h"
#include "game/hero/HeroShield.h"
#include "game/level/GoalLine.h"
#include "game/level/Ticle.h"
#include "game/level/View.h"
#include "platform/core/Host.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweener.h"
#include "scene/HeroTemplates.h"
#include "scene/LevelTemplates.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec2;

// Runs after every hero in a fixed step (it is created later), before the physics step:
// it sees what the hero's own step left in the body.
class StepProbe : public platform::ComponentT<StepProbe> {
public:
    // Tests put lambdas here that refer to their own locals, so no frame may run once those locals
    // are gone unless onStep has been replaced.
    std::function<void()> onStep;
    void FixedUpdate() override {
        if (onStep) onStep();
    }
};

// A small live scene: camera, game manager (run live), hero manager with the game's hero
// template, and the game's physics layers.
class HeroTest : public ::testing::Test {
protected:
    HeroTest() {
        // The manager keeps class-wide state, which would otherwise carry over from an earlier
        // test in the same process.
        GameManager::ResetClassState();
        host.AddService<platform::PhysicsWorld>();
        host.AddService<platform::Tweener>();
        scene::InstallPhysics(host);
        platform::Scene& s = host.scene();
        s.CreateObject("layer_hero");
        s.CreateObject("layer_ticle");
        camera = &s.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<platform::Camera>().orthographicSize = 320;
        camera->AddComponent<CameraFollow>();
        GameObject& managers = s.CreateObject("GameManager");
        gm = &managers.AddComponent<GameManager>();
        managers.AddComponent<GameWorld>();
        heroTemplate = &scene::BuildHeroTemplate(s);
        GameObject& hmObj = s.CreateObject("HeroManager");
        hmObj.SetActive(false);  // configured before it places the first hero
        hm = &hmObj.AddComponent<HeroManager>();
        scene::ConfigureHeroManager(*hm, *heroTemplate);
        hmObj.SetActive(true);
        probe = &s.CreateObject("probe").AddComponent<StepProbe>();
        // The first frame lets the components start, which puts the first hero in the list that
        // First() reads.
        host.RunFrame();
        // Set by hand in place of the game's own start. This makes frames count as live but does
        // not release the heroes; that takes onStartGame.
        gm->flagEnabled = true;
        gm->flagReady = true;
        // The camera would follow the heroes; keep it put so the tests place things freely.
        camera->GetComponent<CameraFollow>()->SetEnabled(false);
    }
    // The body runs before the members are destroyed, so the host and its scene still exist during
    // the reset.
    ~HeroTest() override { GameManager::ResetClassState(); }

    // Needs at least one hero in the list: front() on an empty one is undefined. A reported death
    // takes the hero out.
    Hero& First() { return *hm->Heroes().front(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    GameObject& Ticle(Vec2 at) {
        GameObject& t = host.scene().CreateObject("ticle");
        t.SetLayer(platform::LayerMask::NameToLayer("Ticle"));
        platform::Rigidbody2DDef def;
        def.gravityScale = 0;
        // Kinematic and without gravity, so the particle stays where the test puts it.
        def.bodyType = platform::RigidbodyType2D::Kinematic;
        t.AddComponent<platform::Rigidbody2D>(def);
        t.AddComponent<platform::CircleCollider2D>(9.0f);
        t.AddComponent<game::Ticle>();
        t.transform().SetPosition({at.x, at.y, 0});
        return t;
    }
    GameObject& Goal(float x) {
        GameObject& g = host.scene().CreateObject("goal");
        g.SetTag("Goal");
        g.AddComponent<GoalLine>();
        g.AddComponent<platform::BoxCollider2D>(GoalLine::SIZE).SetIsTrigger(true);
        g.transform().SetPosition({x, 0, 0});
        return g;
    }

    // The pointers below lead into this host's scene and are good only as long as it lives.
    platform::Host host;
    GameObject* camera = nullptr;
    GameManager* gm = nullptr;
    GameObject* heroTemplate = nullptr;
    HeroManager* hm = nullptr;
    StepProbe* probe = nullptr;
};

TEST_F(HeroTest, FirstHeroIsFrozenAtHalfSizeAtTheCentre) {
    ASSERT_EQ(hm->Heroes().size(), 1u);
    Hero& h = First();
    EXPECT_FLOAT_EQ(h.grow(), 0.5f);
    EXPECT_FLOAT_EQ(h.transform().localScale().x, 0.5f);
    EXPECT_EQ(h.transform().position().y, 0.0f);
    EXPECT_EQ(h.rb2d()->gravityScale(), 0.0f);
    GameManager::onStartGame.Raise();
    EXPECT_EQ(h.rb2d()->gravityScale(), 1.0f);
    // The start leaves a jump pending, which the next fixed step carries out. Tests that need a
    // hero to drop quietly must clear it.
    EXPECT_TRUE(h.jump);
}

TEST_F(HeroTest, SpeedCapHoldsEveryStepAndAJumpStartsFromZeroVerticalSpeed) {
    Hero& h = First();
    GameManager::onStartGame.Raise();
    platform::Rigidbody2D& rb = *h.rb2d();
    rb.SetVelocity({900, 0});  // far above the cap, as a collision might leave it
    int steps = 0;
    float worst = 0;
    probe->onStep = [&] {
        ++steps;
        worst = std::max(worst, std::fabs(rb.velocity().x));
    };
    Frames(120);
    // Guards the check below: had the probe never run, worst would still be 0 and pass.
    EXPECT_GT(steps, 50);
    EXPECT_LE(worst, h.maxSpeed);

    // The jump force acts for one step of 1/60 s, so the speed it gives is force * time / mass.
    const float jumpV = h.jumpForce / 60.0f / rb.mass();
    // Falling, still and rising must all end at the same speed, which shows that the old vertical
    // speed is dropped and not added to.
    for (float vy : {-700.0f, 0.0f, 350.0f}) {
        rb.SetVelocity({100, vy});
        h.jump = true;
        float seen = NAN;
        probe->onStep = [&] {
            // Only the first step is kept, since gravity has changed the speed by any later one.
            if (std::isnan(seen)) seen = rb.velocity().y;
        };
        Frames(1);
        EXPECT_FLOAT_EQ(seen, jumpV) << "from vy " << vy;
        EXPECT_FALSE(h.jump);
    }
}

TEST_F(HeroTest, AJumpFromRestLiftsAboutThreeCells) {
    Hero& h = First();
    // A floor under the hero.
    GameObject& floor = host.scene().CreateObject("floor");
    floor.SetLayer(platform::LayerMask::NameToLayer("Block"));
    floor.AddComponent<platform::BoxCollider2D>(Vec2{4000, 64});
    floor.transform().SetPosition({0, -200, 0});
    h.maxSpeed = 0.001f;  // nearly still, so only the height counts
    GameManager::onStartGame.Raise();
    // Cancels the jump that the start event has just asked for, so the hero only falls.
    h.jump = false;
    // The floor's top is at -200 + 32 = -168, and the hero drops to it from 0.
    Frames(90);  // settle on the floor
    float rest = h.transform().position().y;
    h.jump = true;
    float top = rest;
    for (int i = 0; i < 90; ++i) {
        host.RunFrame();
        top = std::max(top, h.transform().position().y);
    }
    // A cell is 64 units, so the limits allow a rise of 160 to 224.
    float cells = (top - rest) / 64.0f;
    EXPECT_GE(cells, 2.5f);
    EXPECT_LE(cells, 3.5f);
}

TEST_F(HeroTest, SixteenthParticleSplitsAHalfSizeHero) {
    Hero& h = First();
    // GrowOne(2, h) adds 0.02. In exact numbers 0.5 + 15 * 0.02 is 0.8, but the float sum falls
    // just short, so the split waits for the sixteenth. Changing how the steps are added up could
    // move it to the fifteenth.
    for (int i = 1; i <= 15; ++i) hm->GrowOne(2, h);
    EXPECT_EQ(hm->Heroes().size(), 1u);
    EXPECT_LT(h.grow(), 0.8f) << "15 single-precision steps of 0.02 stay just under 0.8";
    // An arbitrary cap, set just before the split so that the child's copy and lastSpeed can be
    // recognised.
    h.maxSpeed = 230;
    hm->GrowOne(2, h);
    ASSERT_EQ(hm->Heroes().size(), 2u);
    Hero& child = *hm->Heroes()[1];
    EXPECT_FLOAT_EQ(h.grow(), 0.5f);
    EXPECT_FLOAT_EQ(child.grow(), 0.5f);
    EXPECT_EQ(child.maxSpeed, 230);
    EXPECT_EQ(child.goal_mark, -1);
    EXPECT_EQ(hm->lastSpeed, 230);
    EXPECT_NEAR(platform::Vec3::Distance(child.transform().position(), h.transform().position()), 34, 1e-3);
}

TEST_F(HeroTest, AParticleOverlappedByTwoHeroesCountsOnce) {
    Hero& a = First();
    hm->GrowOne(2, a);  // no split; just so the numbers differ from the start
    for (int i = 0; i < 14; ++i) hm->GrowOne(2, a);
    hm->GrowOne(2, a);  // the 16th: splits, two heroes 34 apart
    ASSERT_EQ(hm->Heroes().size(), 2u);
    Hero& b = *hm->Heroes()[1];
    // Moves the second hero from 34 to 10 units away and puts the particle midway, 5 from each
    // centre, so both overlap it in the same step.
    b.transform().SetPosition(a.transform().position() + platform::Vec3{10, 0, 0});
    platform::Ref<GameObject> t = &Ticle(a.transform().position().xy() + Vec2{5, 0});
    GameManager::onStartGame.Raise();
    float before = a.grow() + b.grow();
    host.RunFrame();
    EXPECT_FALSE(t) << "collected: it went on its next frame";
    // The sum is compared because either hero may get the particle. Counted twice, it would rise
    // by 0.04.
    EXPECT_NEAR(a.grow() + b.grow() - before, 0.02f, 1e-5);
}

TEST_F(HeroTest, GoalLineCountsOncePerHeroAndRaisesTheCapBelow400) {
    // The cap is tested before 10 is added: 395 still passes and ends at 405, while 400 and above
    // stay as they are.
    struct Case {
        float cap, after;
    } cases[] = {{150, 160}, {390, 400}, {395, 405}, {400, 400}, {420, 420}};
    // The same hero goes through all the cases, so the score keeps adding up.
    int score = 0;
    for (const Case& c : cases) {
        Hero& h = First();
        h.maxSpeed = c.cap;
        GameObject& g = Goal(h.transform().position().x);
        auto* collider = g.GetComponent<platform::BoxCollider2D>();
        h.OnTriggerEnter2D(*collider);
        EXPECT_EQ(h.maxSpeed, c.after) << "from " << c.cap;
        h.OnTriggerEnter2D(*collider);  // the same line again: nothing
        EXPECT_EQ(h.maxSpeed, c.after);
        score += 1;
        EXPECT_EQ(gm->score, score) << "every counted line scores, also at the top speed";
        platform::Destroy(g);
        host.RunFrame();
    }
    // A hero made by a split has counted nothing yet.
    Hero& h = First();
    GameObject& g = Goal(h.transform().position().x);
    h.OnTriggerEnter2D(*g.GetComponent<platform::BoxCollider2D>());
    // Sixteen steps from half size force a split after the parent has already counted this line.
    for (int i = 0; i < 16; ++i) hm->GrowOne(2, h);
    Hero& child = *hm->Heroes()[1];
    child.OnTriggerEnter2D(*g.GetComponent<platform::BoxCollider2D>());
    // One point for the parent and one for the child on the same line: 5 from the cases plus 2
    // makes 7.
    EXPECT_EQ(gm->score, score + 2);
}

TEST_F(HeroTest, ShieldAbsorbsOneHitButNotAForcedOne) {
    Hero& h = First();
    h.ShieldUp();
    h.ShieldUp();  // twice is once
    ASSERT_TRUE(h.hero_shield->_isUp);
    h.TakeHit(false);
    EXPECT_FALSE(h.isDead());
    EXPECT_FALSE(h.hero_shield->_isUp);
    // With the shield used up, the same unforced hit now kills.
    h.TakeHit(false);
    EXPECT_TRUE(h.isDead());
    EXPECT_EQ(h.gameObject().layer(), platform::LayerMask::NameToLayer("HeroDead"));

    // The continue's hero is shielded; a forced hit goes through the shield and the magnet goes off.
    host.RunFrame();  // the death is reported: the list is empty, as when a continue comes
    ASSERT_TRUE(hm->Heroes().empty());
    hm->FirstSpawn(true);
    Hero& s = *hm->Heroes().back();
    ASSERT_TRUE(s.hero_shield->_isUp);
    s.MagnetUp();
    s.TakeHit(true);
    EXPECT_TRUE(s.isDead());
    EXPECT_FALSE(s.hero_shield->_isUp);
    EXPECT_FALSE(s.hero_magnet->_isUp);
}

TEST_F(HeroTest, OnDieIsReportedOnceWhetherTheHeroDiedOrLeftTheView) {
    int reports = 0;
    hm->FirstSpawn(false);
    hm->FirstSpawn(false);
    ASSERT_EQ(hm->Heroes().size(), 3u);
    std::vector<platform::Ref<GameObject>> objs;
    for (Hero* h : hm->Heroes()) {
        // Taken by value before onDie is overwritten. The handler already in place must still run,
        // or the game would not learn of the death.
        auto inner = h->onDie;
        h->onDie = [&reports, inner](Hero& x) {
            ++reports;
            inner(x);
        };
        objs.emplace_back(&h->gameObject());
    }
    // Held by reference from here on, because the list gets shorter as heroes are reported and its
    // indices shift.
    Hero& killed = *hm->Heroes()[0];
    Hero& left = *hm->Heroes()[1];
    killed.TakeHit(false);
    host.RunFrame();  // the death runs on the next live frame
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(objs[0]) << "a dead body stays until the view leaves it";
    killed.TakeHit(false);  // nothing more happens to a dead hero
    // Leave the first two behind: the dead one goes without a second report, the live one reports.
    left.transform().SetPosition({-5000, 0, 0});
    killed.transform().SetPosition({-5000, 0, 0});
    host.RunFrame();
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(objs[0]);
    EXPECT_FALSE(objs[1]);
    EXPECT_EQ(hm->Heroes().size(), 1u);
    EXPECT_TRUE(gm->flagEnabled) << "one hero is left: the run goes on";
    // Index 0 is now the third hero, the only one left in the list.
    hm->Heroes()[0]->TakeHit(false);
    host.RunFrame();
    EXPECT_EQ(reports, 3);
    EXPECT_FALSE(gm->flagEnabled) << "the last hero gone ends the run";
}

TEST_F(HeroTest, GetPlayerPicksTheRightmostEarliestOnTiesAndCopesWithNone) {
    hm->FirstSpawn(false);
    hm->FirstSpawn(false);
    auto heroes = hm->Heroes();
    auto place = [&](float a, float b, float c) {
        heroes[0]->transform().SetPosition({a, 0, 0});
        heroes[1]->transform().SetPosition({b, 0, 0});
        heroes[2]->transform().SetPosition({c, 0, 0});
    };
    place(50, 100, 100);
    // The second and third heroes tie at 100, and the earlier of them wins.
    EXPECT_EQ(hm->GetPlayer(), &heroes[1]->gameObject());
    place(-50, -10, -20);
    // A hero must be right of 0 to be chosen: -10 is the rightmost here, yet the one at -50 is
    // returned.
    EXPECT_EQ(hm->GetPlayer(), &heroes[0]->gameObject()) << "none right of 0: the first";
    hm->arrHero.clear();
    EXPECT_EQ(hm->GetPlayer(), nullptr);
}

TEST_F(HeroTest, CreationShakeTakesItsDrawsInOrder) {
    // Copying the generator foretells the draws without using them up. An extra draw before these,
    // or another order, breaks the exact comparisons below.
    platform::RandomGenerator expected = host.random();  // the draws the new hero will take
    float duration = expected.Range(2.0f, 2.5f);
    float strength = expected.Range(0.15f, 0.2f);
    float randomness = expected.Range(60.0f, 80.0f);
    GameObject& h = platform::Instantiate(*heroTemplate, platform::Vec3{0, 0, 0});
    auto shakes = host.GetService<platform::Tweener>()->TweensOf(*h.transform().GetChild(0));
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_EQ(shakes[0]->duration, duration);
    EXPECT_EQ(shakes[0]->strength[0], strength);
    EXPECT_EQ(shakes[0]->randomness, randomness);
}

}  // namespace
}  // namespace game
