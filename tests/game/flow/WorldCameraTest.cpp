#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/CameraFollow.h"
#include "game/flow/GameWorld.h"
#include "game/flow/TimeManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"
#include "platform/ui/Text.h"
#include "tests/game/flow/FlowFixture.h"

using testing_support::FlowFixture;

namespace {

platform::Transform& Cam() { return *game::CameraFollow::MainCameraTransform(); }

std::vector<double> ChunkXs(FlowFixture& f, const std::string& kind) {
    std::vector<double> xs;
    for (auto& e : f.host.trace().events())
        if (e["event"] == "chunk_created" && e["kind"] == kind) xs.push_back(e["x"]);
    return xs;
}

// The critically damped smoothing step as published (Game Programming Gems 4, 1.10), for one axis.
float PublishedSmoothStep(float current, float target, float& v, float smoothTime, float dt) {
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (v + omega * change) * dt;
    v = (v - omega * temp) * e;
    return target + (change + temp) * e;
}

}  // namespace

TEST(World, ChunksOnlyWhileRunningAndOnePerKindPerFrame) {
    FlowFixture f;
    f.Frames(2);
    Cam().SetPosition({5000, 0, -10});
    f.Frames(5);
    EXPECT_EQ(game::GameWorld::instance()->iChunk, 0);
    EXPECT_EQ(game::GameWorld::instance()->iBack, 0);
    // FollowBlock follows the camera in every state.
    EXPECT_FLOAT_EQ(platform::FindObject("FollowBlock")->transform().position().x, 5000);

    f.Click("btnPortadaPlay");
    f.Frames(1);
    f.Touch();  // the touch frame itself already creates the first of each
    // The scene's own heroes would be left behind by the camera jump below and end the run.
    for (game::Hero* h : game::HeroManager::instance()->Heroes()) h->onDie = nullptr;
    auto* w = game::GameWorld::instance();
    Cam().SetPosition({5000, 0, -10});  // no hero: the camera holds where it is put
    int before = w->iChunk;
    f.Frames(1);
    EXPECT_EQ(w->iChunk, before + 1);
    f.Frames(10);
    // Block chunk k is made while x > 671.1 + 1920 (k - 1): for x = 5000, three chunks.
    EXPECT_EQ(w->iChunk, 3);
    EXPECT_EQ(w->iBack, 3);
    EXPECT_EQ(ChunkXs(f, "block"), (std::vector<double>{1440, 3360, 5280}));
    EXPECT_EQ(ChunkXs(f, "background"), (std::vector<double>{1920, 3840, 5760}));
    // Chunk 1 (1440 to 3360) lies wholly left of a view centred on 5000 and has removed itself.
    EXPECT_EQ(platform::FindObject("layer_blocks")->transform().childCount(), 2);
}

TEST(World, AddScoreUpdatesTheHud) {
    FlowFixture f;
    f.StartRun();
    game::GameWorld::instance()->AddScore();
    game::GameWorld::instance()->AddScore();
    EXPECT_EQ(f.gm().score, 2);
    EXPECT_EQ(platform::FindObject("txtHudScore")->GetComponent<platform::Text>()->text, "2");
}

TEST(World, FreezeRestartsWithEachPickUpAndZeroDurationNeverEnds) {
    FlowFixture f;
    f.StartRun();
    auto* t = game::TimeManager::instance();
    t->SetEnemyTimeScale(0, 8);
    f.Frames(300);  // 5 s
    t->SetEnemyTimeScale(0, 8);
    f.Frames(300);  // 10 s after the first, 5 s after the second
    EXPECT_EQ(t->enemyTimeScale(), 0);
    f.Frames(181);
    EXPECT_EQ(t->enemyTimeScale(), 1);

    t->SetEnemyTimeScale(0, 0);
    f.Frames(1200);
    EXPECT_EQ(t->enemyTimeScale(), 0);
}

TEST(Camera, ExtentsAndBoundsFor16By9) {
    FlowFixture f;
    f.Frames(1);
    auto* c = game::CameraFollow::instance();
    EXPECT_FLOAT_EQ(c->camVertExtent(), 320);
    EXPECT_NEAR(c->camHorzExtent(), 568.89f, 0.01f);
    EXPECT_NEAR(c->leftBound, 88.89f, 0.01f);
    EXPECT_FLOAT_EQ(c->bottomBound, 0);
    EXPECT_FLOAT_EQ(c->topBound, 0);
}

TEST(Camera, LeadsAStillHeroKeepsYAtZeroAndSmoothsAsPublished) {
    FlowFixture f;
    f.StartRun();
    platform::GameObject& hero = f.host.scene().CreateObject("hero");
    auto* follow = game::CameraFollow::instance();
    follow->getPlayer = [&] { return &hero; };
    // The scene's own heroes would be left behind by the jumps below and end the run.
    for (game::Hero* h : game::HeroManager::instance()->Heroes()) h->onDie = nullptr;
    Cam().SetPosition({200, 0, -10});
    hero.transform().SetPosition({150, 250, 0});  // behind the camera and high up
    follow->velocity = {};

    float v = 0;
    float expectX = 200;
    for (int i = 0; i < 120; ++i) {
        float target = expectX + 150.0f / 8.0f;  // the minimum lead
        expectX = PublishedSmoothStep(expectX, target, v, 0.15f, 1.0f / 60.0f);
        f.Frames(1);
        ASSERT_NEAR(Cam().position().x, expectX, 1e-2) << i;
        ASSERT_FLOAT_EQ(Cam().position().y, 0);
    }
    EXPECT_GT(Cam().position().x, 200 + 18.75f * 0.9f);

    // A hero far ahead: the aim is the hero itself and the camera closes the gap smoothly.
    hero.transform().SetPosition({5000, 0, 0});
    float start = Cam().position().x;
    f.Frames(1);
    EXPECT_GT(Cam().position().x, start);
    EXPECT_LT(Cam().position().x, 2500);
    EXPECT_FLOAT_EQ(follow->p.x, 5000);
    f.Frames(60);
    EXPECT_GT(Cam().position().x, 4900);

    // No hero: the camera holds.
    follow->getPlayer = [] { return nullptr; };
    float held = Cam().position().x;
    f.Frames(10);
    EXPECT_FLOAT_EQ(Cam().position().x, held);
}
