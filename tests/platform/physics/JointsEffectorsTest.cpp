// The hinge joint's motor and pin, and the point effector's pull.

#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PointEffector2D.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

using PhysicsJoints = PhysicsTest;
using PhysicsEffector = PhysicsTest;

// Builds joints and effectors on live objects, steps the world and reads back what the bodies did.
// A frame is one step of 0.02 s, which gives the expected numbers: 50 frames at 90 degrees a
// second make 90 degrees, and a force of 50 adds 50 * 0.02 = 1 to a test ball's speed per step.
// The hinge tests turn gravity on to load the pin; the effector tests leave it off, so that the
// effector alone changes a velocity.
TEST_F(PhysicsJoints, HingeMotorTurnsAtItsSpeedAndStopsWhenSwitchedOff) {
    world.SetGravity({0, -640});
    GameObject& cross = host.scene().CreateObject("cross");
    cross.transform().SetPosition({200, 100});
    cross.AddComponent<Rigidbody2D>();
    // Both boxes are centred on the pin, so gravity has no lever arm there and cannot turn the
    // cross.
    cross.AddComponent<BoxCollider2D>(Vec2{160, 20});
    cross.AddComponent<BoxCollider2D>(Vec2{20, 160});
    auto& hinge = cross.AddComponent<HingeJoint2D>();
    hinge.SetConnectedAnchor(cross.transform().position().xy());
    hinge.SetMotor({90, 1e7f});
    hinge.SetUseMotor(true);

    Frames(50);
    Rigidbody2D& body = Body(cross);
    EXPECT_NEAR(body.angularVelocity(), 90, 0.5f);
    EXPECT_NEAR(cross.transform().rotation(), 90, 3);
    EXPECT_NEAR(cross.transform().position().x, 200, 0.1f);  // pinned against gravity
    EXPECT_NEAR(cross.transform().position().y, 100, 0.1f);

    // Switching the motor off ends its torque but does not brake the cross, so the spin is zeroed
    // by hand first.
    body.SetAngularVelocity(0);
    hinge.SetUseMotor(false);
    float stopped = cross.transform().rotation();
    Frames(20);
    EXPECT_NEAR(body.angularVelocity(), 0, 1e-3f);
    EXPECT_NEAR(cross.transform().rotation(), stopped, 1e-2f);

    // Back on, at a new speed with the same torque, in the other direction.
    JointMotor2D m = hinge.motor();
    m.motorSpeed = -45;
    // m is a copy, so the new speed reaches the joint only through this call.
    hinge.SetMotor(m);
    hinge.SetUseMotor(true);
    Frames(10);
    EXPECT_NEAR(body.angularVelocity(), -45, 0.5f);
}

TEST_F(PhysicsJoints, ConnectedAnchorPinsTheBodyAtThatPoint) {
    world.SetGravity({0, -640});
    GameObject& bar = host.scene().CreateObject("bar");
    bar.AddComponent<Rigidbody2D>();
    bar.AddComponent<BoxCollider2D>(Vec2{100, 10});
    auto& hinge = bar.AddComponent<HingeJoint2D>();
    hinge.SetAnchor({50, 0});  // the bar's right end
    // The bar starts at the origin, so both anchors name the same world point and the joint has no
    // gap to close.
    hinge.SetConnectedAnchor({50, 0});
    Frames(100);
    // It hangs from its right end: its centre swings below the pin.
    Vec2 end = bar.transform().TransformPoint({50, 0}).xy();
    EXPECT_NEAR(end.x, 50, 0.5f);
    EXPECT_NEAR(end.y, 0, 0.5f);
    EXPECT_LT(bar.transform().position().y, -10);
    EXPECT_TRUE(hinge.isConnected());
    // The joint goes with its body and comes back with it.
    bar.SetActive(false);
    EXPECT_FALSE(hinge.isConnected());
    bar.SetActive(true);
    EXPECT_TRUE(hinge.isConnected());
}

TEST_F(PhysicsEffector, PullsOnlyMaskedBodiesInsideItsAreaWhileEnabled) {
    GameObject& magnet = host.scene().CreateObject("magnet");
    magnet.AddComponent<CircleCollider2D>(100.0f).SetIsTrigger(true);
    auto& effector = magnet.AddComponent<PointEffector2D>();
    effector.forceMagnitude = 50;
    effector.colliderMask = LayerMask::GetMask({"Ticle"});

    // One ball per condition: ticle is in the area and on the mask, block is in the area but on
    // another layer, far is on the mask but 300 away from a circle of radius 100.
    GameObject& ticle = Ball({60, 0}, 5, "Ticle");
    GameObject& block = Ball({0, 60}, 5, "Block");
    GameObject& far = Ball({300, 0}, 5, "Ticle");
    Frames(1);
    EXPECT_NEAR(Body(ticle).velocity().x, -50 * 0.02f, 1e-4f);  // towards the centre
    EXPECT_NEAR(Body(ticle).velocity().y, 0, 1e-5f);
    EXPECT_EQ(Body(block).velocity(), Vec2(0, 0));
    EXPECT_EQ(Body(far).velocity(), Vec2(0, 0));

    effector.SetEnabled(false);
    // With no force left the velocity must stay exactly the same; v is also the baseline for the
    // push below.
    Vec2 v = Body(ticle).velocity();
    Frames(3);
    EXPECT_EQ(Body(ticle).velocity(), v);

    effector.SetEnabled(true);
    effector.forceMagnitude = -50;  // pushes away
    Frames(1);
    EXPECT_NEAR(Body(ticle).velocity().x, v.x + 50 * 0.02f, 1e-4f);
}

TEST_F(PhysicsEffector, OnAChildOfABodyItDoesNotPullItsOwnBody) {
    GameObject& hero = Ball({0, 0}, 34, "Hero");
    GameObject& magnet = host.scene().CreateObject("magnet", &hero.transform());
    magnet.AddComponent<CircleCollider2D>(150.0f).SetIsTrigger(true);
    auto& effector = magnet.AddComponent<PointEffector2D>();
    effector.forceMagnitude = 100;
    GameObject& ticle = Ball({0, -100}, 5, "Ticle");
    Frames(1);
    // The hero lies at the centre of the area, yet neither the pull nor a reaction to the ticle's
    // may move it.
    EXPECT_EQ(Body(hero).velocity(), Vec2(0, 0));
    EXPECT_NEAR(Body(ticle).velocity().y, 100 * 0.02f, 1e-4f);
    // Its trigger adds no weight to the body: same inertia as without it.
    GameObject& plain = Ball({500, 0}, 34, "Hero");
    EXPECT_NEAR(Body(hero).inertia(), Body(plain).inertia(), Body(plain).inertia() * 1e-4f);
}

}  // namespace
}  // namespace platform::testing
