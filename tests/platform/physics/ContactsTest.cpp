// Contact events: who receives them, how often, what they carry, and callbacks that destroy,
// move or re-layer the objects of the contact.

#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

using PhysicsContacts = PhysicsTest;

TEST_F(PhysicsContacts, SolidContactReachesBothSidesOncePerBegin) {
    GameObject& ball = Ball({0, 0}, 10, "Hero", Moving({300, 0}));
    GameObject& wall = Block({60, 0}, {20, 200});
    auto& ballLog = ball.AddComponent<ContactLog>();
    auto& wallLog = wall.AddComponent<ContactLog>();

    // The ball's edge has 40 units to go to the wall's face at x = 50. At 300 units a second and
    // 0.02 s a step that takes about seven frames, and the rest would show up repeated reports.
    Frames(30);

    ASSERT_EQ(ballLog.collisions.size(), 1u);
    ASSERT_EQ(wallLog.collisions.size(), 1u);
    EXPECT_TRUE(ballLog.triggers.empty());
    const ContactLog::Hit& b = ballLog.collisions[0];
    EXPECT_EQ(b.other, &wall);
    EXPECT_EQ(b.otherCollider, wall.GetComponent<Collider2D>());
    EXPECT_EQ(b.ours, ball.GetComponent<Collider2D>());
    EXPECT_GE(b.contactCount, 1);
    // The wall pushes the ball back along -x; the wall sees the ball coming at +300.
    EXPECT_NEAR(b.normal.x, -1, 1e-3);
    EXPECT_NEAR(wallLog.collisions[0].normal.x, 1, 1e-3);
    // The velocity is the other side's minus our own: 0 - 300 for the ball, 300 - 0 for the wall.
    EXPECT_NEAR(b.relativeVelocity.x, -300, 1);
    EXPECT_NEAR(wallLog.collisions[0].relativeVelocity.x, 300, 1);
    EXPECT_LT(ball.transform().position().x, 40.5f);  // stopped by the wall, not through it
}

TEST_F(PhysicsContacts, EachNewTouchIsANewBegin) {
    GameObject& ball = Ball({0, 0}, 10, "Hero", Moving({400, 0}));
    // This material makes the ball bounce; without it the ball would stay at the first wall and
    // there would be no second touch.
    ball.GetComponent<Collider2D>()->SetSharedMaterial({0, 1});
    GameObject& left = Block({-100, 0}, {20, 200});
    GameObject& right = Block({100, 0}, {20, 200});
    auto& ballLog = ball.AddComponent<ContactLog>();
    auto& leftLog = left.AddComponent<ContactLog>();
    auto& rightLog = right.AddComponent<ContactLog>();
    Frames(100);  // 2 s at 400: 160 units between the walls, about five crossings
    // The ball's centre runs between -80 and 80 and covers 800 units. It touches after 80, 240,
    // 400, 560 and 720 units, starting on the right: three times there and twice on the left. The
    // bounds leave room for a touch lost at the end.
    EXPECT_GE(rightLog.collisions.size(), 2u);
    EXPECT_GE(leftLog.collisions.size(), 2u);
    EXPECT_LE(rightLog.collisions.size(), 3u);
    EXPECT_EQ(ballLog.collisions.size(), leftLog.collisions.size() + rightLog.collisions.size());
}

TEST_F(PhysicsContacts, TriggerContactReachesBothSidesAndLetsTheBodyThrough) {
    GameObject& ball = Ball({0, 0}, 10, "Hero", Moving({300, 0}));
    GameObject& goal = Block({60, 0}, {20, 640}, "Default", true);
    auto& ballLog = ball.AddComponent<ContactLog>();
    auto& goalLog = goal.AddComponent<ContactLog>();

    Frames(30);

    ASSERT_EQ(ballLog.triggers.size(), 1u);
    ASSERT_EQ(goalLog.triggers.size(), 1u);
    EXPECT_EQ(ballLog.triggers[0], goal.GetComponent<Collider2D>());
    EXPECT_EQ(goalLog.triggers[0], ball.GetComponent<Collider2D>());
    EXPECT_TRUE(ballLog.collisions.empty());
    // Unhindered, the ball covers 300 × 0.6 s = 180 units, far beyond the goal's back face at 70.
    EXPECT_GT(ball.transform().position().x, 150);
    EXPECT_NEAR(Body(ball).velocity().x, 300, 1e-3);
}

// The black hole's throw: a trigger callback moves the other object, tests the new place with a
// query at once, and the body goes on from there.
TEST_F(PhysicsContacts, ObjectMovedByACallbackIsQueriedAndSimulatedAtItsNewPlace) {
    GameObject& ball = Ball({0, 0}, 10, "Hero", Moving({300, 0}));
    GameObject& hole = Block({60, 0}, {20, 20}, "Default", true);
    GameObject& far = Block({1040, 0}, {20, 200});
    auto& holeLog = hole.AddComponent<ContactLog>();
    Collider2D* seen = nullptr;
    holeLog.react = [&](ContactLog& log) {
        GameObject& thrown = log.triggers.back()->gameObject();
        // Only the position changes. The ball keeps its 300 units a second and needs another 20
        // units to touch the far block.
        thrown.transform().SetPosition({1000, 0});
        // The circle reaches x = 1034 and the far block starts at 1030, so it is found. The mask
        // leaves out the ball, on Hero, and the hole, on Default.
        seen = world.OverlapCircle({1000, 0}, 34, LayerMask::GetMask({"Block"}));
    };
    auto& ballLog = ball.AddComponent<ContactLog>();
    Frames(30);
    EXPECT_EQ(seen, far.GetComponent<Collider2D>());
    ASSERT_EQ(ballLog.collisions.size(), 1u);
    EXPECT_EQ(ballLog.collisions[0].other, &far);
    // The ball rests with its centre one radius short of the block's face at 1030.
    EXPECT_NEAR(ball.transform().position().x, 1020, 1);
}

TEST_F(PhysicsContacts, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    GameObject& hero = Ball({0, 0}, 10, "Hero", Moving({300, 0}));
    GameObject& arm = host.scene().CreateObject("arm", &hero.transform());
    arm.SetTag("Spike");
    arm.transform().SetLocalPosition({0, 30});
    arm.AddComponent<BoxCollider2D>(Vec2{10, 10});
    auto& heroLog = hero.AddComponent<ContactLog>();
    auto& armLog = arm.AddComponent<ContactLog>();
    // Spans y from 20 to 40. The hero's own circle ends at y = 10 and passes below, so only the
    // arm can hit it.
    Block({60, 30}, {20, 20});

    Frames(30);

    EXPECT_EQ(arm.GetComponent<Collider2D>()->attachedRigidbody(), &Body(hero));
    ASSERT_EQ(armLog.collisions.size(), 1u);
    ASSERT_EQ(heroLog.collisions.size(), 1u);
    // The hero gets the report because its body carries the arm, yet the collider named as ours is
    // still the arm's.
    EXPECT_EQ(heroLog.collisions[0].ours, arm.GetComponent<Collider2D>());
}

// A callback may end or change the objects of its contact; the rest of the dispatch must cope,
// both in a frame (destroy waits for the frame's end) and outside one (destroy is immediate).
TEST_F(PhysicsContacts, CallbacksThatDestroyMoveOrRelayerAreSafe) {
    // trigger makes b and the third object triggers; inFrame chooses between a full host frame and
    // a bare physics step. The callback gets both balls in a fixed order, whichever of them
    // received the contact.
    struct Case {
        const char* name;
        bool trigger;
        bool inFrame;
        std::function<void(ContactLog&, GameObject&, GameObject&)> react;
    };
    const Case cases[] = {
        {"destroy both, solid, in frame", false, true,
         [](ContactLog&, GameObject& a, GameObject& b) {
             Destroy(a);
             Destroy(b);
         }},
        {"destroy both, trigger, in frame", true, true,
         [](ContactLog&, GameObject& a, GameObject& b) {
             Destroy(a);
             Destroy(b);
         }},
        {"destroy both, solid, outside a frame", false, false,
         [](ContactLog&, GameObject& a, GameObject& b) {
             Destroy(a);
             Destroy(b);
         }},
        {"destroy both, trigger, outside a frame", true, false,
         [](ContactLog&, GameObject& a, GameObject& b) {
             Destroy(a);
             Destroy(b);
         }},
        {"move and re-layer", true, false,
         [](ContactLog&, GameObject& a, GameObject& b) {
             a.transform().SetPosition({500, 500});
             b.SetLayer(3);
         }},
        {"deactivate", false, false, [](ContactLog&, GameObject& a, GameObject& b) { a.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A Ref tests false once its object is destroyed, so the callbacks and the cleanup below
        // can ask whether a ball is still there. A plain pointer would dangle.
        Ref<GameObject> a = &Ball({0, 0}, 10, "Hero", Moving({300, 0}));
        Ref<GameObject> b = &Ball({40, 0}, 10, "Hero");
        Ref<GameObject> third =
            &Block({40, 0}, {4, 4}, "Default", c.trigger);  // more contacts in the same step
        int calls = 0;
        for (GameObject* o : {a.get(), b.get()}) {
            auto& log = o->AddComponent<ContactLog>();
            // Holds its own copies of the two Refs but refers to calls and c, which end with this
            // pass of the loop. The objects that carry the callback therefore have to be destroyed
            // before the pass is over.
            log.react = [&, a, b](ContactLog& l) {
                ++calls;
                // Both balls carry this callback, so it can run again after an earlier call has
                // already destroyed one or both of them.
                if (a && b) c.react(l, *a, *b);
            };
        }
        b->GetComponent<Collider2D>()->SetIsTrigger(c.trigger);
        // The balls start 20 units apart edge to edge, and ten steps at 300 units a second cover
        // 60, enough for them to meet.
        for (int i = 0; i < 10; ++i) {
            if (c.inFrame)
                host.RunFrame();
            else
                world.Step(0.02f);
        }
        // No exact count is pinned, as it depends on how soon a case ends its own contact.
        EXPECT_GE(calls, 1);
        if (a) Destroy(*a);
        if (b) Destroy(*b);
        // Needs no check, unlike the balls: no case is ever handed this object, so it still exists
        // here.
        Destroy(*third);
        host.RunFrame();
    }
}

}  // namespace
}  // namespace platform::testing
