// The pieces around the chunks: background colours, the collectible stream and its particles.

#include <gtest/gtest.h>

#include "game/flow/CameraFollow.h"
#include "game/level/BackgroundColor.h"
#include "game/level/GoalLine.h"
#include "game/level/Ticle.h"
#include "game/level/TicleGenerator.h"
#include "game/level/View.h"
#include "platform/core/Host.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweener.h"
#include "scene/LevelTemplates.h"

namespace game {
namespace {

using platform::GameObject;

// Supplies the scene these pieces share: tween and physics services, the particle layer object and
// a tagged camera that the tests move by hand.
class LevelPieces : public ::testing::Test {
protected:
    LevelPieces() {
        host.AddService<platform::Tweener>();
        host.AddService<platform::PhysicsWorld>();
        scene::InstallPhysics(host);
        platform::Scene& s = host.scene();
        layer = &s.CreateObject("layer_ticle");
        camera = &s.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<platform::Camera>().orthographicSize = 320;
        camera->AddComponent<CameraFollow>();
    }
    // Matches names that begin with the given text, so "ticle" does not count "layer_ticle".
    // Objects already waiting to be destroyed are left out.
    size_t Count(const char* name) {
        size_t n = 0;
        host.scene().ForEachObject([&](GameObject& o) { n += o.name().rfind(name, 0) == 0 && !o.isDestroyPending(); });
        return n;
    }
    // Builds the particle and goal templates and hands them to a new generator. Nothing is
    // scattered until the caller runs a frame, by which time both references are set.
    GameObject& Generator() {
        platform::Scene& s = host.scene();
        GameObject& t = s.CreateTemplate("ticle");
        t.SetLayer(platform::LayerMask::NameToLayer("Ticle"));
        platform::Rigidbody2DDef def;
        // Without gravity the particles do not fall out of place while frames run.
        def.gravityScale = 0;
        t.AddComponent<platform::Rigidbody2D>(def);
        t.AddComponent<platform::CircleCollider2D>(9.0f);
        t.AddComponent<Ticle>();
        GameObject& g = s.CreateTemplate("goal");
        g.SetTag("Goal");
        g.AddComponent<GoalLine>();
        GameObject& gen = s.CreateObject("TicleGenerator");
        auto& tg = gen.AddComponent<TicleGenerator>();
        tg.ticle.Reset(&t);
        tg.goal.Reset(&g);
        return gen;
    }

    platform::Host host;
    GameObject* layer = nullptr;
    GameObject* camera = nullptr;
};

TEST_F(LevelPieces, BackgroundColourKeepsItsFirstPickInGameAndOtherwiseChangesOnItsPeriod) {
    const std::vector<platform::Color> colors = {platform::Color::Hex(0xff0000), platform::Color::Hex(0x00ff00),
                                                 platform::Color::Hex(0x0000ff), platform::Color::Hex(0xffff00)};
    auto make = [&](bool inGame) {
        GameObject& o = host.scene().CreateObject("back");
        // Kept inactive until the fields are set, so that the component starts with its colours
        // and rates in place. The first colour is read below before any frame has run, so it must
        // be picked on activation.
        o.SetActive(false);
        o.AddComponent<platform::SpriteRenderer>();
        auto& bc = o.AddComponent<BackgroundColor>();
        bc.colors = colors;
        // Equal bounds leave a single possible period of one second, which makes the spacing of
        // the changes predictable.
        bc.minRate = bc.maxRate = 1;
        bc.inGame = inGame;
        o.SetActive(true);
        return &bc;
    };
    BackgroundColor* fixed = make(true);
    BackgroundColor* moving = make(false);
    platform::Color first = fixed->sr->color;
    EXPECT_NE(std::find(colors.begin(), colors.end(), first), colors.end());
    std::vector<double> changes;
    float last = moving->lastFire;
    for (int i = 0; i < 60 * 5; ++i) {
        host.RunFrame();
        // A new lastFire value marks a change. Comparing colours could miss one if the same colour
        // were picked twice in a row.
        if (moving->lastFire != last) {
            last = moving->lastFire;
            changes.push_back(moving->myTime);
        }
    }
    EXPECT_EQ(fixed->sr->color, first);
    // Five seconds of frames at a one-second period; asking for four leaves room for a change that
    // falls just outside the run.
    ASSERT_GE(changes.size(), 4u);
    // A change can only happen on a frame, so an interval may be off by up to one frame, plus a
    // little for rounding.
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_NEAR(changes[i] - changes[i - 1], 1.0, 1.0 / 60 + 1e-4);
}

TEST_F(LevelPieces, StreamEmitsOnlyAsTheCameraMovesAndNeverInsideBlocks) {
    // A wall of blocks over the whole band where new particles appear.
    GameObject& wall = host.scene().CreateObject("wall");
    wall.SetLayer(platform::LayerMask::NameToLayer("Block"));
    wall.AddComponent<platform::BoxCollider2D>(platform::Vec2{20000, 640});
    // The wall is 20000 wide and centred at 10800, so it spans 800 to 20800 and still covers the
    // band ahead after the camera has moved 6000 units.
    wall.transform().SetPosition({10000 + 800, 0, 0});
    Generator();
    host.RunFrame();  // the first scatter, left of the wall
    size_t scattered = Count("ticle");
    EXPECT_LE(scattered, 9u);
    host.RunFrame();
    // Two seconds without camera movement, to show that emission depends on distance travelled and
    // not on time.
    for (int i = 0; i < 120; ++i) host.RunFrame();
    EXPECT_EQ(Count("ticle"), scattered) << "the camera stood still: nothing new";
    EXPECT_EQ(Count("goal"), 0u);

    int lines = 0;
    for (int i = 0; i < 300; ++i) {
        // At 20 units a frame, a batch comes due about every 10 frames.
        camera->transform().Translate({20, 0, 0});
        host.RunFrame();
        lines = std::max(lines, GoalLine::LAST_MARK);
    }
    // 6000 units of travel: batches every 200 and lines every 2000 (or a little more), but
    // every candidate point fell inside the wall.
    EXPECT_LE(Count("ticle"), scattered);
    // Exact spacing would give three lines in 6000 units; as each gap may be a little longer, only
    // two are certain. Lines still advance although the wall blocks the particles.
    EXPECT_GE(lines, 2);
}

TEST_F(LevelPieces, ACollectedParticleThatIsAlsoLeftBehindStillGoesAsCollected) {
    Generator();
    host.RunFrame();
    auto ticles = host.scene().FindAll<Ticle>();
    ASSERT_FALSE(ticles.empty());
    Ticle* t = ticles.front();
    // Taken while the particle is alive, because the plain pointer must not be used once the frame
    // below has destroyed it.
    platform::Ref<GameObject> obj = &t->gameObject();
    t->isCollect(true);
    // Collected and far behind the camera in the same frame, so both reasons for removal apply at
    // once; the object must be gone after that single frame.
    camera->transform().SetPosition({t->transform().position().x + 5000, 0, -10});
    host.RunFrame();
    EXPECT_FALSE(obj);
    // Goal line marks keep growing; a new scene load does not reuse them.
    int before = GoalLine::LAST_MARK;
    GameObject& g = host.scene().CreateObject("goal");
    // A line takes the current LAST_MARK as its own mark and then advances it: if the value was 3,
    // this line gets 3 and the next would get 4.
    EXPECT_EQ(g.AddComponent<GoalLine>().mark, before);
    EXPECT_EQ(GoalLine::LAST_MARK, before + 1);
}

}  // namespace
}  // namespace game
