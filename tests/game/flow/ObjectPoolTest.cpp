/*
 * Drives the object pool through a small scene and checks the shuffle helper on plain vectors. The
 * fixture registers a scene with two templates and a pool, loads it and runs one frame, so the
 * stock exists when a test starts. The pool tests then take copies out, hand them back and compare
 * addresses to prove the order.
 */
#include <gtest/gtest.h>

#include "game/flow/MyExtensions.h"
#include "game/flow/ObjectPool.h"
#include "platform/core/Host.h"

using platform::GameObject;

namespace {
// The scene builder captures this, so the fixture has to stay at one address. The pool belongs to
// the scene; the pointer is null until the builder has run.
struct PoolFixture {
    platform::Host host;
    game::ObjectPool* pool = nullptr;
    PoolFixture(std::vector<int> amounts) {
        host.scene().Register(0, "S", [this, amounts](platform::Scene& s) {
            GameObject& brick = s.CreateTemplate("brick");
            GameObject& spike = s.CreateTemplate("spike");
            pool = &s.CreateObject("pool").AddComponent<game::ObjectPool>();
            pool->objectPrefabs = {&brick, &spike};
            pool->amountToBuffer = amounts;
        });
        host.scene().LoadScene(0);
        host.RunFrame();  // the stock is made before the first frame
    }
};
}  // namespace

TEST(ObjectPool, FirstInFirstOutAndTheLastCopyStaysAsModel) {
    PoolFixture f({3});  // three bricks; spikes get the default 3
    auto& bricks = f.pool->pooledObjects["brick"];
    ASSERT_EQ(bricks.size(), 3u);
    GameObject* first = bricks[0].get();
    GameObject* second = bricks[1].get();
    for (auto& b : bricks) {
        EXPECT_FALSE(b->activeSelf());
        EXPECT_EQ(b->name(), "brick");
        EXPECT_EQ(b->transform().parent(), &f.pool->transform());
    }
    EXPECT_EQ(f.pool->GetObjectForType("brick"), first);
    EXPECT_EQ(f.pool->GetObjectForType("brick"), second);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->transform().parent(), nullptr);
    // Two of the three copies are out, so one is left. Each further request must hand out a new
    // object and leave that one in the queue.
    for (int i = 0; i < 3; ++i) {
        GameObject* fresh = f.pool->GetObjectForType("brick");
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, bricks.front().get());
        EXPECT_EQ(fresh->name(), "brick");
        EXPECT_TRUE(fresh->activeInHierarchy());
        EXPECT_EQ(bricks.size(), 1u);
    }
    // Given back at the end: the queue order is the order of return.
    GameObject* third = bricks.front().get();
    EXPECT_TRUE(f.pool->PoolObject(*second));
    EXPECT_TRUE(f.pool->PoolObject(*first));
    EXPECT_FALSE(second->activeSelf());
    // After the two returns the queue is third, second, first. Two requests empty it down to
    // first, and the next one gets a fresh copy.
    EXPECT_EQ(f.pool->GetObjectForType("brick"), third);
    EXPECT_EQ(f.pool->GetObjectForType("brick"), second);
    EXPECT_NE(f.pool->GetObjectForType("brick"), first);  // the last one only serves as model
    EXPECT_EQ(bricks.front().get(), first);
}

TEST(ObjectPool, ZeroCopiesUnknownKindsAndForeignObjects) {
    PoolFixture f({0});
    // With an amount of 0 there is no copy to serve as model, so a known kind yields null just as
    // an unknown one does.
    EXPECT_EQ(f.pool->GetObjectForType("brick"), nullptr);
    EXPECT_EQ(f.pool->GetObjectForType("dragon"), nullptr);
    GameObject& other = f.host.scene().CreateObject("dragon");
    EXPECT_FALSE(f.pool->PoolObject(other));
    EXPECT_TRUE(other.activeSelf());
    EXPECT_EQ(other.transform().parent(), nullptr);
}

TEST(MyExtensions, ShuffleIsAPermutationAndRepeatsEveryCall) {
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    game::MyExtensions::Shuffle(a);
    game::MyExtensions::Shuffle(b);
    EXPECT_EQ(a, b);  // a fresh generator on the default seed each time
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The fixed seed makes this repeatable: it does not depend on luck.
    EXPECT_NE(a, sorted);
}
