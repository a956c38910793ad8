// The effect manager with the scene's effect templates: markers per hero, one arrow per goal
// line, effects that remove themselves, and the particle replayer.

#include <gtest/gtest.h>

#include "game/hero/EffectManager.h"
#include "game/hero/GotOneEffect.h"
#include "game/hero/ParticlesActivator.h"
#include "platform/core/Host.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweener.h"
#include "scene/EffectTemplates.h"

namespace game {
namespace {

class EffectTest : public ::testing::Test {
protected:
    EffectTest() {
        host.AddService<platform::Tweener>();
        host.scene().CreateObject("layer_ticle");
        host.scene().CreateObject("FollowBlock");
        scene::BuildEffects(host.scene(), nullptr);
        host.RunFrame();
        em = EffectManager::instance();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    size_t Markers() { return host.scene().FindAll<GotOneEffect>().size(); }

    platform::Host host;
    EffectManager* em = nullptr;
};

TEST_F(EffectTest, TwoHeroesOnOneGoalLineGiveTwoMarkersAndOneArrow) {
    ASSERT_TRUE(em && em->arrow_particles);
    platform::ParticleSystem& arrows = *em->arrow_particles;
    // As two heroes crossing the line with mark 4 call it, then one crossing mark 5.
    for (int mark : {4, 4, 5}) {
        em->AddAccelEffect(mark);
        em->AddGotOneEffect({100, 0, 0});
    }
    Frames(1);
    EXPECT_EQ(Markers(), 3u);
    EXPECT_EQ(arrows.particleCount(), 2);
    // A marker rises 60 units and is gone after its second.
    GotOneEffect* m = host.scene().FindAll<GotOneEffect>().front();
    Frames(30);
    EXPECT_GT(m->transform().position().y, 40);
    Frames(35);
    EXPECT_EQ(Markers(), 0u);
}

TEST_F(EffectTest, ActivatorReplaysItsEmitterOnEveryReEnablingButTheFirst) {
    platform::GameObject& o = host.scene().CreateObject("burst");
    auto& ps = o.AddComponent<platform::ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = false;
    o.AddComponent<ParticlesActivator>();
    Frames(1);
    EXPECT_FALSE(ps.isPlaying());
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
}

}  // namespace
}  // namespace game
