// The overlap region answers exactly as the world's own circle query, inside the region and
// out of it, after scripts moved things, and for both questions of one pass.

#include "platform/physics/OverlapRegion.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

using OverlapRegionTest = PhysicsTest;

TEST_F(OverlapRegionTest, EveryAnswerIsTheWorldsOwn) {
    Block({0, -150}, {600, 40});  // a floor row stretched over many cells
    Block({-60, 40}, {50, 90}).transform().SetRotation(30);
    Block({90, 10}, {20, 20}, "Spike");
    Block({130, 60}, {40, 40}, "Block", true);  // a trigger among the blocks
    Block({-130, -40}, {30, 30}, "Spike", true);
    GameObject& tri = host.scene().CreateObject("triangle");
    tri.SetLayer(Layer("Block"));
    tri.AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {60, 0}, {30, 50}});
    tri.transform().SetPosition({20, 70});
    Ball({170, -60}, 25, "Spike");
    Ball({-20, -60}, 25, "Hero");  // on a layer nobody asks for
    Block({40, -100}, {30, 30}).SetActive(false);
    GameObject& moved = Block({-170, 100}, {30, 30});
    Frames(1);
    moved.transform().SetPosition({-100, 110});  // moved by a script since the step

    const int block = LayerMask::GetMask({"Block"}), spike = LayerMask::GetMask({"Spike"});
    for (QueryTriggers triggers : {QueryTriggers::UseGlobal, QueryTriggers::Ignore}) {
        OverlapRegion region(world, {-200, -170}, {200, 170}, block | spike, triggers);
        int hits = 0, asked = 0;
        for (float y = -230; y <= 230; y += 6.5f)
            for (float x = -260; x <= 260; x += 6.5f)
                for (float r : {3.0f, 17.0f, 40.0f}) {
                    SCOPED_TRACE(::testing::Message() << x << "," << y << " r " << r);
                    const Vec2 p{x, y};
                    for (int mask : {block, spike, block | spike}) {
                        bool want = world.OverlapCircle(p, r, mask, triggers) != nullptr;
                        ASSERT_EQ(region.Any(p, r, mask), want) << "mask " << mask;
                        hits += want, asked += 1;
                    }
                    const bool a = world.OverlapCircle(p, r * 1.1f, spike, triggers) != nullptr;
                    const bool b = world.OverlapCircle(p, r * 0.9f, block, triggers) != nullptr;
                    ASSERT_EQ(region.FirstOf(p, r * 1.1f, spike, r * 0.9f, block), a ? 1 : b ? 2 : 0);
                }
        EXPECT_GT(hits, asked / 10) << "the fixture gives the questions something to find";
        EXPECT_LT(hits, asked / 2);
    }
}

}  // namespace
}  // namespace platform::testing
