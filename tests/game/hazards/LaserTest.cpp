// Laser turrets and bullets in a small live scene: the aim draw, the firing interval, what a
// freeze and a pause stop, and what a bullet does to a hero.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/flow/CameraFollow.h"
#include "game/flow/GameManager.h"
#include "game/flow/TimeManager.h"
#include "game/hazards/LaserBullet.h"
#include "game/hazards/LaserBulletHit.h"
#include "game/hazards/LaserMultiTurret.h"
#include "game/hazards/LaserTurret.h"
#include "game/hero/EffectManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroShield.h"
#include "game/level/BlockChunk.h"
#include "platform/core/Host.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweener.h"
#include "scene/EffectTemplates.h"
#include "scene/HeroTemplates.h"
#include "scene/LaserTemplates.h"
#include "scene/LevelTemplates.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Angles run from 0 up to 360, so (-1, -1) gives 225 and not -135. Length has no effect, as (3, 0)
// shows, and a zero direction counts as 0.
TEST(LaserTurretAngle, DirectionsGiveCounterClockwiseAnglesFromPlusX) {
    const struct {
        Vec2 d;
        float angle;
    } cases[] = {{{1, 1}, 45},   {{0, 1}, 90}, {{-1, 1}, 135}, {{-1, -1}, 225}, {{0, -1}, 270},
                 {{1, -1}, 315}, {{1, 0}, 0},  {{-1, 0}, 180}, {{0, 0}, 0},     {{3, 0}, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(LaserTurret::ComputeAngle(c.d), c.angle, 1e-3f) << c.d.x << "," << c.d.y;
}

// The game's physics layers, camera, run flags, time and effect managers, and the laser
// templates; the run is live.
class LaserTest : public ::testing::Test {
protected:
    // The order matters: class state left by an earlier test is cleared first, the trace is kept
    // from the start because Events reads it, and the services stand before the objects. The run
    // flags are raised only after one frame has let the managers start.
    LaserTest() {
        GameManager::ResetClassState();
        BlockChunk::ResetClassValues();
        host.trace().KeepInMemory(true);
        host.AddService<platform::PhysicsWorld>();
        host.AddService<platform::Tweener>();
        scene::InstallPhysics(host);
        platform::Scene& s = host.scene();
        s.CreateObject("layer_ticle");
        s.CreateObject("FollowBlock");
        GameObject& cam = s.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<platform::Camera>().orthographicSize = 320;
        follow = &cam.AddComponent<CameraFollow>();
        GameObject& managers = s.CreateObject("GameManager");
        gm = &managers.AddComponent<GameManager>();
        time = &managers.AddComponent<TimeManager>();
        std::vector<platform::Ref<GameObject>> objects;
        pieces = scene::BuildLaserPieces(s, objects);
        // Indexes the templates by object name, which is how Place finds them.
        for (auto& o : objects) templates[o->name()] = o.get();
        scene::BuildEffects(s, pieces.hitFlash);
        hero = &scene::BuildHeroTemplate(s);
        host.RunFrame();
        follow->SetEnabled(false);  // the camera stays put; the view's extents are measured
        gm->flagEnabled = true;
        gm->flagReady = true;
    }
    // Class state outlives the fixture, so it is cleared here too for whichever test runs next.
    ~LaserTest() override {
        GameManager::ResetClassState();
        BlockChunk::ResetClassValues();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    // Returns copies, so the result stays valid while later frames add to the trace.
    std::vector<nlohmann::json> Events(const char* name) {
        std::vector<nlohmann::json> out;
        for (const auto& e : host.trace().events())
            if (e["event"] == name) out.push_back(e);
        return out;
    }
    // An unknown name throws from at() instead of quietly adding a null template.
    GameObject& Place(const char* name, Vec3 at) { return platform::Instantiate(*templates.at(name), at, 0); }
    size_t Bullets() { return host.scene().FindAll<LaserBullet>().size(); }
    // A hero without gravity or drive, standing where it is put.
    Hero& HeroAt(Vec2 at) {
        GameObject& o = platform::Instantiate(*hero, {at.x, at.y, 0}, 0);
        o.GetComponent<platform::Rigidbody2D>()->SetGravityScale(0);
        Hero& h = *o.GetComponent<Hero>();
        h.moveForce = 0;
        h.SetGrow(0.5f);
        return h;
    }

    // Declared before the members that point into its scene, so it is destroyed after them.
    platform::Host host;
    GameManager* gm = nullptr;
    CameraFollow* follow = nullptr;
    TimeManager* time = nullptr;
    scene::LaserPieces pieces;
    // Plain pointers to templates the scene owns.
    std::map<std::string, GameObject*> templates;
    GameObject* hero = nullptr;
};

// Forty shots collect the set of angles seen. If the three were drawn evenly, the chance of
// missing one would be below one in a million.
TEST_F(LaserTest, SingleTurretAimsAtOneOfThreeAnglesOnItsSide) {
    for (const char* name : {"laser_turret_up", "laser_turret_down"}) {
        SCOPED_TRACE(name);
        LaserTurret& t = *Place(name, {0, 0, 0}).GetComponent<LaserTurret>();
        const bool up = t.direction.y > 0;
        host.trace().KeepInMemory(false);
        host.trace().KeepInMemory(true);
        std::set<float> angles;
        for (int shot = 0; shot < 40; ++shot) {
            // A shot is due once the clock is fireRate past lastFire, so moving the clock forward
            // avoids waiting out the interval.
            t.myTime = t.lastFire + t.fireRate;  // due now
            Frames(1);
            angles.insert(t.r);
            // With the frame before, this makes 15 frames or 0.25 s, which covers the 12 frames of
            // the turn.
            Frames(14);  // the 0.2 s turn, then the bullet
        }
        EXPECT_EQ(angles, (up ? std::set<float>{45, 90, 135} : std::set<float>{225, 270, 315}));
        platform::Destroy(t.gameObject());
        Frames(1);
    }
}

TEST_F(LaserTest, ATurretRemovedMidTurnNeverFires) {
    LaserTurret& t = *Place("laser_turret_up", {0, 0, 0}).GetComponent<LaserTurret>();
    ASSERT_EQ(t.cannon->transform().parent(), &t.transform()) << "each copy turns its own barrel";
    Frames(1);
    t.myTime = t.lastFire + t.fireRate;
    // Two frames into a turn of twelve, so the shot is still pending when the turret goes.
    Frames(2);  // the barrel is turning
    platform::Destroy(t.gameObject());
    Frames(30);
    // The turret is gone and t must not be read any more, so the trace answers instead.
    EXPECT_TRUE(Events("shot").empty());
}

TEST_F(LaserTest, LevelShortensTheFiringInterval) {
    // The numbers fit both ends falling by 0.05 a level until they reach a floor. At level 30 that
    // is 2 - 1.5 = 0.5 and 4 - 1.5 = 2.5. The lower end stops at 0.5, the upper one at upperFloor,
    // which is why level 100 gives the same range as level 50.
    const struct {
        int level;
        float upperFloor, lo, hi;
    } cases[] = {{0, 1.5f, 2, 4},         {30, 1.5f, 0.5f, 2.5f}, {50, 1.5f, 0.5f, 1.5f},
                 {100, 1.5f, 0.5f, 1.5f}, {40, 2, 0.5f, 2},       {100, 2, 0.5f, 2}};
    for (const auto& c : cases) {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 400; ++i) {
            float r = LaserTurret::DrawFireRate(c.level, c.upperFloor);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        EXPECT_GE(lo, c.lo - 1e-4f) << c.level;
        EXPECT_LE(hi, c.hi + 1e-4f) << c.level;
        // The draws must also come close to both ends, or a range that is too narrow would pass.
        // With even draws over the widest range, 2 s, 400 of them miss a 0.1 s strip about once in
        // a billion.
        EXPECT_LT(lo, c.lo + 0.1f) << c.level;
        EXPECT_GT(hi, c.hi - 0.1f) << c.level;
    }
}

TEST_F(LaserTest, FreezeAndPauseHoldTheTurretsClockAndFreezeHoldsBullets) {
    LaserTurret& t = *Place("laser_turret_up", {0, 0, 0}).GetComponent<LaserTurret>();
    Frames(30);
    const float clock = t.myTime;
    EXPECT_GT(clock, 0.4f);
    // With a duration of 0 the freeze holds until the scale is set back, here through 600 frames.
    // Those ten seconds exceed the longest interval of 4 s, so a running clock would have fired.
    time->SetEnemyTimeScale(0, 0);
    Frames(600);
    EXPECT_FLOAT_EQ(t.myTime, clock);
    EXPECT_TRUE(Events("shot").empty());
    // The freeze is lifted before the run is stopped, so the next check rests on flagReady alone.
    time->SetEnemyTimeScale(1, 0);
    gm->flagReady = false;  // the run is not live
    Frames(600);
    EXPECT_FLOAT_EQ(t.myTime, clock);
    gm->flagReady = true;

    // A bullet hangs while frozen, and flies while the run is not live.
    GameObject& b = platform::Instantiate(
        *templates.at("laser_turret_up")->GetComponent<LaserTurret>()->laserBullet, {0, 100, 0}, 90);
    // The turret is still in the scene, but its clock gains only this one frame before the freeze
    // and the stopped run hold it again.
    Frames(1);
    float y = b.transform().position().y;
    time->SetEnemyTimeScale(0, 0);
    Frames(30);
    EXPECT_FLOAT_EQ(b.transform().position().y, y);
    time->SetEnemyTimeScale(1, 0);
    gm->flagReady = false;
    Frames(30);
    // Half a second at 200 units a second, straight up because the bullet was made at 90 degrees.
    EXPECT_NEAR(b.transform().position().y, y + 200 * 0.5f, 1.0f);
    // Past the top of the view it is gone.
    Frames(120);
    // Two more seconds would carry it to about y = 600, while the view ends at 320.
    EXPECT_EQ(Bullets(), 0u);
}

TEST_F(LaserTest, MultiTurretTurnsByItsStepAndFiresEveryBarrel) {
    LaserMultiTurret& t = *Place("laser_multi_turret", {0, 0, 0}).GetComponent<LaserMultiTurret>();
    Frames(1);
    for (int volley = 1; volley <= 3; ++volley) {
        t.myTime = t.lastFire + t.fireRate;
        Frames(15);
        // The turn adds up from volley to volley: with a step of 45, r is 45, 90, then 135.
        EXPECT_FLOAT_EQ(t.r, t.speed_w * static_cast<float>(volley));
        EXPECT_NEAR(t.transform().localRotation(), t.r, 1e-3f);
    }
    auto shots = Events("shot");
    // One event stands for a whole volley, not for each bullet.
    ASSERT_EQ(shots.size(), 3u);
    // Four bullets a volley, each along its barrel turned by r: after the third volley (135
    // degrees) the newest four fly at 135, 225, 315 and 45.
    std::multiset<int> newest;
    auto bullets = host.scene().FindAll<LaserBullet>();
    // Guards the subtraction below: size() is unsigned, so fewer than four bullets would wrap to a
    // huge index.
    ASSERT_GE(bullets.size(), 4u);
    // Takes the last four as the newest, which relies on FindAll listing bullets in the order they
    // were made.
    for (size_t i = bullets.size() - 4; i < bullets.size(); ++i)
        newest.insert(static_cast<int>(std::lround(bullets[i]->transform().rotation())) % 360);
    // Barrels at 0, 90, 180 and 270 turned by 135 give 135, 225, 315 and 405, which wraps to 45. A
    // multiset keeps doubles, so two barrels firing the same way would fail.
    EXPECT_EQ(newest, (std::multiset<int>{45, 135, 225, 315}));
}

TEST_F(LaserTest, ABulletTakesAShieldOrAHeroAndIsSpent) {
    auto* bulletTemplate = templates.at("laser_turret_up")->GetComponent<LaserTurret>()->laserBullet.get();
    for (bool shielded : {true, false}) {
        SCOPED_TRACE(shielded ? "shielded" : "bare");
        Hero& h = HeroAt({0, 0});
        if (shielded) h.ShieldUp();
        Frames(1);
        // The name is copied because the bullet will be gone by the time it is compared.
        const std::string bullet = platform::Instantiate(*bulletTemplate, {-60, 0, 0}, 0).name();
        // At 200 units a second the bullet covers the 60 units to the hero's centre in 18 frames,
        // so 40 leave ample time for the hit.
        Frames(40);
        EXPECT_EQ(h.isDead(), !shielded);
        EXPECT_EQ(h.hitBy(), shielded ? "" : bullet) << "the trace names what killed it";
        // Down in both rounds: the shielded hero has spent it on the bullet, the bare one never
        // raised it.
        EXPECT_FALSE(h.hero_shield->_isUp);
        EXPECT_EQ(Bullets(), 0u) << "one hit and the bullet is gone";
        platform::Destroy(h.gameObject());
        Frames(1);
    }
    auto effects = Events("effect");
    // One flash from each round, so a hit on a shield flashes just as a hit on a hero does.
    EXPECT_EQ(
        std::count_if(effects.begin(), effects.end(), [](auto& e) { return e["kind"] == "LaserBulletHit"; }),
        2);
    Frames(40);
    EXPECT_TRUE(host.scene().FindAll<LaserBulletHit>().empty()) << "the flashes remove themselves";
}

}  // namespace
}  // namespace game
