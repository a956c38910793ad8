// Layer names, the layer matrix, run-time layer changes, and the overlap and cast queries.

#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

using PhysicsLayers = PhysicsTest;
using PhysicsQueries = PhysicsTest;

TEST_F(PhysicsLayers, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Hero"), 2);
    EXPECT_EQ(LayerMask::LayerToName(4), "Block");
    EXPECT_EQ(LayerMask::GetMask({"Ticle", "Block"}), (1 << 1) | (1 << 4));
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    int warnings = 0;
    Log::SetCapture([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    EXPECT_EQ(LayerMask::GetMask({"Nope", "Hero"}), 1 << 2);
    EXPECT_EQ(LayerMask::GetMask({"Nope"}), 0);
    Log::SetCapture(nullptr);
    EXPECT_EQ(warnings, 1);  // once per unknown name
}

TEST_F(PhysicsLayers, MatrixFiltersContactsAndALayerChangeTakesEffect) {
    world.SetGravity({0, -640});
    Block({0, -40}, {400, 20});
    Block({200, -40}, {20, 400}, "Spike");
    GameObject& hero = Ball({0, 0}, 10, "Hero");
    Physics2D::IgnoreLayerCollision(Layer("HeroDead"), Layer("Block"));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Layer("Block"), Layer("HeroDead")));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(Layer("Hero"), Layer("Block")));

    Frames(30);
    EXPECT_NEAR(hero.transform().position().y, -20, 1);  // resting on the floor

    hero.SetLayer(Layer("HeroDead"));  // a hit ball falls through the level
    Frames(30);
    EXPECT_LT(hero.transform().position().y, -100);

    // Turning a pair off at run time separates bodies already in contact.
    GameObject& a = Ball({1000, 0}, 10, "Hero");
    Block({1000, -20}, {100, 20}, "Spike");
    Frames(20);
    EXPECT_NEAR(a.transform().position().y, 0, 1);
    Physics2D::IgnoreLayerCollision(Layer("Hero"), Layer("Spike"));
    Frames(20);
    EXPECT_LT(a.transform().position().y, -20);
}

TEST_F(PhysicsQueries, CircleAndPointQueriesHonourTheLayerMask) {
    GameObject& block = Block({0, 0}, {64, 64});
    GameObject& ticle = Ball({200, 0}, 15, "Ticle");
    ticle.GetComponent<Collider2D>()->SetIsTrigger(true);
    const int blocks = LayerMask::GetMask({"Block", "Spikle", "Spike", "Cross"});
    const int ticles = LayerMask::GetMask({"Ticle"});
    struct Case {
        Vec2 at;
        float radius;
        int mask;
        GameObject* expected;
    };
    const Case cases[] = {
        {{40, 0}, 15, blocks, &block},   // reaches over the block's edge at 32
        {{50, 0}, 15, blocks, nullptr},  // just clear
        {{0, 0}, 15, ticles, nullptr},   // a block, but not on the asked layer
        {{180, 0}, 10, ticles, &ticle},  // triggers count
        {{180, 0}, 10, blocks, nullptr}, {{0, 0}, 15, LayerMask::kEverything, &block},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.at.x << "," << c.at.y << " mask " << c.mask);
        Collider2D* overlap = Physics2D::OverlapCircle(c.at, c.radius, c.mask);
        EXPECT_EQ(overlap ? &overlap->gameObject() : nullptr, c.expected);
        RaycastHit2D cast = Physics2D::CircleCast(c.at, c.radius, {0, 0}, 0, c.mask);
        EXPECT_EQ(cast ? &cast.collider->gameObject() : nullptr, c.expected);
        EXPECT_EQ(bool(cast), overlap != nullptr);
    }

    EXPECT_EQ(Physics2D::OverlapPoint({31, 31}, blocks), block.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({33, 0}, blocks), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({200, 14}, ticles), ticle.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({200, 14}, blocks), nullptr);

    EXPECT_EQ(Physics2D::OverlapPoint({200, 0}, ticles, QueryTriggers::Ignore), nullptr);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({200, 0}, ticles), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({200, 0}, 5, ticles), nullptr);
    EXPECT_FALSE(Physics2D::CircleCast({100, 0}, 5, {1, 0}, 200, ticles));
    EXPECT_TRUE(Physics2D::CircleCast({100, 0}, 5, {1, 0}, 200, ticles, QueryTriggers::Include));
    Physics2D::SetQueriesHitTriggers(true);

    // A layer change is seen by queries at once.
    ticle.SetLayer(Layer("Default"));
    EXPECT_EQ(Physics2D::OverlapPoint({200, 0}, ticles), nullptr);
}

TEST_F(PhysicsQueries, ConcavePolygonIsHollowWhereItsOutlineIs) {
    GameObject& o = host.scene().CreateObject("ell");
    o.SetLayer(Layer("Block"));
    o.transform().SetPosition({100, 100});
    o.transform().SetLocalScale({2, 2, 1});
    // An L: the notch at the top right is outside the outline.
    o.AddComponent<PolygonCollider2D>(
        std::vector<Vec2>{{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}});
    int blocks = LayerMask::GetMask({"Block"});
    EXPECT_NE(Physics2D::OverlapPoint({100 + 70, 100 + 10}, blocks), nullptr);  // in the foot
    EXPECT_NE(Physics2D::OverlapPoint({100 + 10, 100 + 70}, blocks), nullptr);  // in the upright
    EXPECT_EQ(Physics2D::OverlapPoint({100 + 60, 100 + 60}, blocks), nullptr);  // in the notch
    EXPECT_EQ(Physics2D::OverlapPoint({100 + 90, 100 + 10}, blocks), nullptr);  // past the foot
}

TEST_F(PhysicsQueries, CircleCastFindsTheNearestColliderAlongItsPath) {
    GameObject& near = Block({100, 0}, {20, 100});
    Block({300, 0}, {20, 100});
    Block({200, 0}, {20, 20}, "Ticle");  // not on the mask
    int blocks = LayerMask::GetMask({"Block"});
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 10, {1, 0}, 500, blocks);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), &near);
    EXPECT_NEAR(hit.distance, 80, 0.1f);  // the circle's edge meets the block's face at 90
    EXPECT_NEAR(hit.point.x, 90, 0.1f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    EXPECT_NEAR(hit.fraction, 80.0f / 500, 1e-3f);
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 10, {1, 0}, 50, blocks));
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 10, {-1, 0}, 500, blocks));
}

// An indexed layer answers circle queries as the broad phase does (its first find, the one
// OverlapCircleAll lists first), through moves, layer changes, switching off and removal.
TEST_F(PhysicsQueries, IndexedLayerFindsWhatTheBroadPhaseFinds) {
    const int ticles = LayerMask::GetMask({"Ticle"});
    std::vector<GameObject*> dots;
    for (int i = 0; i < 12; ++i) {
        // Rows of touching and overlapping particles, half of them triggers, and blocks among them.
        GameObject& t = Ball({i * 22.0f, (i % 3) * 18.0f}, 15, "Ticle");
        t.GetComponent<Collider2D>()->SetIsTrigger(i % 2 == 0);
        dots.push_back(&t);
    }
    Block({100, 0}, {64, 64}, "Ticle");
    Block({60, 40}, {64, 64});
    auto check = [&](const char* when) {
        for (float x = -40; x <= 440; x += 7)
            for (float y = -30; y <= 70; y += 9)
                for (int mask : {ticles, ticles | LayerMask::GetMask({"Block"})}) {
                    SCOPED_TRACE(::testing::Message() << when << " at " << x << "," << y << " mask " << mask);
                    std::vector<Collider2D*> all = world.OverlapCircleAll({x, y}, 12, mask);
                    EXPECT_EQ(world.OverlapCircle({x, y}, 12, mask), all.empty() ? nullptr : all[0]);
                    EXPECT_EQ(world.OverlapCircle({x, y}, 12, mask, QueryTriggers::Ignore),
                              world.OverlapCircleAll({x, y}, 12, mask, QueryTriggers::Ignore).empty()
                                  ? nullptr
                                  : world.OverlapCircleAll({x, y}, 12, mask, QueryTriggers::Ignore)[0]);
                }
    };
    host.RunFrame();
    check("before indexing");
    world.IndexLayer(Layer("Ticle"));
    check("indexed");
    // Moved and switched off away from the others, where each would be the only find.
    dots[3]->transform().SetPosition({330, -20});
    dots[5]->transform().SetPosition({400, 40});
    dots[4]->SetLayer(Layer("Default"));
    Body(*dots[5]).SetSimulated(false);
    host.scene().Destroy(*dots[6]);
    Ball({70, 10}, 15, "Ticle");  // made after the layer was indexed
    host.RunFrame();
    check("after changes");
    dots[4]->SetLayer(Layer("Ticle"));
    Body(*dots[5]).SetSimulated(true);
    check("changed back");
}

}  // namespace
}  // namespace platform::testing
