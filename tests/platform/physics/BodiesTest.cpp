// Bodies: units of forces and impulses, gravity, velocities, sleep, transforms in both
// directions, scale-following colliders, copies and deactivation.

#include "platform/physics/Physics2D.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

using PhysicsBodies = PhysicsTest;

TEST_F(PhysicsBodies, ForcesAndImpulsesChangeVelocityInWorldUnits) {
    struct Case {
        float mass;
        ForceMode2D mode;
        Vec2 amount;
        Vec2 expected;  // Δv after one step
    };
    const Case cases[] = {
        {1, ForceMode2D::Force, {365, 0}, {7.3f, 0}},  // force × 0.02 s / mass
        {2, ForceMode2D::Force, {0, -100}, {0, -1}},
        {0.01f, ForceMode2D::Impulse, {0, 2.5f}, {0, 250}},  // impulse / mass
        {4, ForceMode2D::Impulse, {40, 20}, {10, 5}},
    };
    for (const Case& c : cases) {
        Rigidbody2DDef def;
        def.mass = c.mass;
        GameObject& o = Ball({0, 0}, 34, "Hero", def);
        Body(o).AddForce(c.amount, c.mode);
        Frames(1);
        EXPECT_NEAR(Body(o).velocity().x, c.expected.x, 1e-3f * (1 + std::fabs(c.expected.x)));
        EXPECT_NEAR(Body(o).velocity().y, c.expected.y, 1e-3f * (1 + std::fabs(c.expected.y)));
        Frames(1);  // a force lasts one step only
        EXPECT_NEAR(Body(o).velocity().x, c.expected.x, 1e-3f * (1 + std::fabs(c.expected.x)));
        Destroy(o);
    }
}

TEST_F(PhysicsBodies, ForceAddedBeforeTheBodyExistsIsApplied) {
    // A component that pushes in Awake, placed before the body on its object.
    struct PushAtAwake : ComponentT<PushAtAwake> {
        void Awake() override { gameObject().GetComponent<Rigidbody2D>()->AddForce({50, 0}); }
    };
    GameObject& tmpl = host.scene().CreateTemplate("ticle");
    tmpl.AddComponent<PushAtAwake>();
    tmpl.AddComponent<Rigidbody2D>();
    tmpl.AddComponent<CircleCollider2D>(15.0f);
    GameObject& copy = Instantiate(tmpl, {0, 0});
    Frames(1);
    EXPECT_NEAR(Body(copy).velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsBodies, GravityScaleAndGravityInWorldUnits) {
    world.SetGravity({0, -640});
    Rigidbody2DDef still;
    still.gravityScale = 0;
    GameObject& held = Ball({0, 0}, 10, "Hero", still);
    GameObject& falling = Ball({100, 0}, 10, "Hero");
    Frames(50);
    EXPECT_EQ(held.transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(Body(held).velocity(), Vec2(0, 0));
    EXPECT_NEAR(Body(falling).velocity().y, -640, 0.5f);  // one second of falling
    EXPECT_NEAR(Physics2D::gravity().y, -640, 0);

    // Gravity restored to a body that fell asleep while held: it must fall.
    Frames(50);
    Body(held).SetGravityScale(1);
    Frames(5);
    EXPECT_LT(Body(held).velocity().y, -10);
}

TEST_F(PhysicsBodies, VelocitySetByCodeSticks) {
    // Set before the body exists (a template copy), then right after a rescale, then live.
    GameObject& tmpl = host.scene().CreateTemplate("hero");
    tmpl.AddComponent<Rigidbody2D>().SetVelocity({12, 0});
    tmpl.AddComponent<CircleCollider2D>(34.0f);
    GameObject& h = Instantiate(tmpl, {0, 0});
    EXPECT_EQ(Body(h).velocity(), Vec2(12, 0));
    h.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    Body(h).SetVelocity({150, -20});
    Frames(10);
    EXPECT_NEAR(Body(h).velocity().x, 150, 1e-3f);
    EXPECT_NEAR(Body(h).velocity().y, -20, 1e-3f);
    EXPECT_NEAR(h.transform().position().x, 150 * 0.2f, 1e-2f);
    Body(h).SetAngularVelocity(90);
    Frames(1);
    EXPECT_NEAR(Body(h).angularVelocity(), 90 * (1 - 0.05f * 0.02f), 0.01f);  // default angular drag
}

TEST_F(PhysicsBodies, SleepStopsTheBodyUntilWoken) {
    GameObject& o = Ball({0, 0}, 10, "Hero", Moving({100, 0}));
    Body(o).Sleep();
    EXPECT_TRUE(Body(o).IsSleeping());
    Frames(5);
    EXPECT_EQ(o.transform().position().x, 0);
    Body(o).WakeUp();
    Body(o).AddForce({0, 1}, ForceMode2D::Impulse);
    Frames(1);
    EXPECT_FALSE(Body(o).IsSleeping());
    EXPECT_NEAR(Body(o).velocity().y, 1, 1e-4f);
}

TEST_F(PhysicsBodies, CodeThatMovesTransformsMovesBodies) {
    // A dynamic body teleported into a wall collides there.
    GameObject& ball = Ball({-500, 0}, 10, "Hero");
    GameObject& wall = Block({0, 0}, {20, 200});
    auto& log = ball.AddComponent<ContactLog>();
    Frames(2);
    ball.transform().SetPosition({-15, 0});
    Frames(2);
    EXPECT_EQ(log.collisions.size(), 1u);
    EXPECT_LT(ball.transform().position().x, -15.5f);  // being pushed out of the wall

    // A kinematic hazard moved by a script every frame hits a resting ball.
    struct Mover : ComponentT<Mover> {
        void Update() override { transform().Translate({-5, 0}); }
    };
    Rigidbody2DDef kin;
    kin.bodyType = RigidbodyType2D::Kinematic;
    GameObject& hazard = Ball({300, 300}, 10, "Spike", kin);
    hazard.AddComponent<Mover>();
    GameObject& target = Ball({200, 300}, 10, "Hero");
    auto& hit = target.AddComponent<ContactLog>();
    Frames(30);
    ASSERT_FALSE(hit.collisions.empty());
    EXPECT_EQ(hit.collisions[0].other, &hazard);

    // A static collider on a child follows its moved parent.
    GameObject& parent = host.scene().CreateObject("chunk");
    parent.transform().SetPosition({0, 500});
    GameObject& piece = host.scene().CreateObject("piece", &parent.transform());
    piece.SetLayer(Layer("Block"));
    piece.transform().SetLocalPosition({10, 0});
    piece.AddComponent<BoxCollider2D>(Vec2{8, 8});
    parent.transform().SetPosition({1000, 1000});
    EXPECT_EQ(world.OverlapPoint({1010, 1000}, LayerMask::GetMask({"Block"})),
              piece.GetComponent<Collider2D>());
    EXPECT_EQ(world.OverlapPoint({10, 500}, LayerMask::GetMask({"Block"})), nullptr);
    (void)wall;
}

TEST_F(PhysicsBodies, MovePositionMovesAKinematicBodyInOneStepAndPushes) {
    Rigidbody2DDef kin;
    kin.bodyType = RigidbodyType2D::Kinematic;
    GameObject& pusher = Ball({0, 0}, 10, "Spike", kin);
    GameObject& ball = Ball({25, 0}, 10, "Hero");
    Body(pusher).MovePosition({10, 0});
    Frames(1);
    EXPECT_NEAR(pusher.transform().position().x, 10, 1e-3f);
    EXPECT_EQ(Body(pusher).velocity(), Vec2(0, 0));  // the move's velocity lasts one step
    EXPECT_GT(Body(ball).velocity().x, 0);           // and it shoved the ball
}

TEST_F(PhysicsBodies, BodyDrivesItsTransform) {
    GameObject& parent = host.scene().CreateObject("layer_hero");
    parent.transform().SetPosition({100, 0});
    GameObject& ball = Ball({0, 0}, 10, "Hero", Moving({50, 0}));
    ball.transform().SetParent(&parent.transform(), true);
    Body(ball).SetAngularVelocity(45);
    Frames(50);
    EXPECT_NEAR(ball.transform().position().x, 50, 0.01f);
    EXPECT_NEAR(ball.transform().localPosition().x, -50, 0.01f);
    EXPECT_NEAR(ball.transform().rotation(), Body(ball).rotation(), 1e-3f);
    EXPECT_GT(ball.transform().rotation(), 40);

    // A body that is not simulated, below a moving one, is carried by its transform, and the
    // next sync puts its body there too.
    GameObject& cart = Ball({0, 500}, 10, "Hero", Moving({100, 0}));
    GameObject& rider = Ball({0, 530}, 5, "Hero");
    rider.transform().SetParent(&cart.transform(), true);
    Body(rider).SetSimulated(false);
    Frames(10);
    EXPECT_NEAR(rider.transform().position().x, 20, 0.01f);
    world.SyncTransforms();
    EXPECT_NEAR(Body(rider).position().x, 20, 0.01f);
}

TEST_F(PhysicsBodies, ColliderFollowsTheObjectsScale) {
    GameObject& hero = Ball({0, 0}, 10, "Hero");
    GameObject& block = Block({40, 0}, {20, 20});
    auto& log = hero.AddComponent<ContactLog>();
    Frames(3);
    EXPECT_TRUE(log.collisions.empty());
    hero.transform().SetLocalScale({3.5f, 3.5f, 1});  // radius 35 reaches the block at 30
    Frames(2);
    ASSERT_EQ(log.collisions.size(), 1u);
    EXPECT_EQ(log.collisions[0].other, &block);

    // Growing while it rests on the floor keeps the one contact it has.
    world.SetGravity({0, -640});
    GameObject& floor = Block({0, -500}, {400, 20});
    GameObject& resting = Ball({0, -480}, 10, "Hero");
    auto& restLog = resting.AddComponent<ContactLog>();
    Frames(10);
    for (int i = 0; i < 20; ++i) {
        float s = 1 + 0.02f * static_cast<float>(i);
        resting.transform().SetLocalScale({s, s, s});
        Frames(1);
    }
    ASSERT_EQ(restLog.collisions.size(), 1u);
    EXPECT_EQ(restLog.collisions[0].other, &floor);
    EXPECT_NEAR(resting.transform().position().y, -490 + 10 * 1.38f, 1);
    world.SetGravity({0, 0});

    // Zero scale: no shape at all, and back again.
    hero.transform().SetPosition({-300, 0});
    hero.transform().SetLocalScale({0, 0, 0});
    Frames(1);
    EXPECT_EQ(world.OverlapPoint({-300, 0}, LayerMask::kEverything), nullptr);
    hero.transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(world.OverlapPoint({-300, 0}, LayerMask::kEverything), hero.GetComponent<Collider2D>());
}

TEST_F(PhysicsBodies, CopiesGetTheirOwnBodiesAndInactiveObjectsLeaveTheWorld) {
    GameObject& tmpl = host.scene().CreateTemplate("block");
    tmpl.SetLayer(Layer("Block"));
    tmpl.AddComponent<BoxCollider2D>(Vec2{64, 64});
    EXPECT_EQ(world.bodyCount(), 0);
    GameObject& a = Instantiate(tmpl, {0, 0});
    GameObject& b = Instantiate(tmpl, {200, 0});
    EXPECT_EQ(world.bodyCount(), 2);
    int blocks = LayerMask::GetMask({"Block"});
    EXPECT_EQ(world.OverlapPoint({0, 0}, blocks), a.GetComponent<Collider2D>());
    EXPECT_EQ(world.OverlapPoint({200, 0}, blocks), b.GetComponent<Collider2D>());

    // Pooled: inactive blocks take part in nothing; reactivated where they were put.
    b.SetActive(false);
    EXPECT_EQ(world.bodyCount(), 1);
    GameObject& ball = Ball({200, 100}, 10, "Hero", Moving({0, -300}));
    auto& log = ball.AddComponent<ContactLog>();
    Frames(20);
    EXPECT_TRUE(log.collisions.empty());
    EXPECT_EQ(world.OverlapPoint({200, 0}, blocks), nullptr);
    b.transform().SetPosition({600, 0});
    b.SetActive(true);
    EXPECT_EQ(world.OverlapPoint({600, 0}, blocks), b.GetComponent<Collider2D>());

    // A static collider put under a body becomes one of its shapes, and leaves it when taken out.
    GameObject& carrier = Ball({-800, 0}, 10, "Hero", Moving({100, 0}));
    GameObject& cargo = Block({-800, 40}, {10, 10});
    cargo.transform().SetParent(&carrier.transform(), true);
    Frames(10);
    EXPECT_EQ(cargo.GetComponent<Collider2D>()->attachedRigidbody(), &Body(carrier));
    EXPECT_EQ(world.OverlapPoint({-780, 40}, blocks), cargo.GetComponent<Collider2D>());
    cargo.transform().SetParent(nullptr, true);
    Frames(10);
    EXPECT_EQ(cargo.GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(world.OverlapPoint({-778, 40}, blocks), cargo.GetComponent<Collider2D>());

    // A body added to an object makes its static collider dynamic; removing it makes it static.
    GameObject& crate = Block({-400, 0}, {20, 20});
    auto& rb = crate.AddComponent<Rigidbody2D>();
    EXPECT_EQ(crate.GetComponent<Collider2D>()->attachedRigidbody(), &rb);
    rb.SetVelocity({0, 100});
    Frames(5);
    EXPECT_GT(crate.transform().position().y, 5);
    Destroy(rb);
    Frames(1);
    EXPECT_EQ(crate.GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    Vec3 rest = crate.transform().position();
    EXPECT_EQ(world.OverlapPoint(rest.xy(), blocks), crate.GetComponent<Collider2D>());
}

TEST_F(PhysicsBodies, DisabledColliderAndUnsimulatedBodyTouchNothing) {
    GameObject& ball = Ball({0, 0}, 10, "Hero");
    auto* col = ball.GetComponent<Collider2D>();
    EXPECT_EQ(world.OverlapPoint({0, 0}, LayerMask::kEverything), col);
    col->SetEnabled(false);
    EXPECT_EQ(world.OverlapPoint({0, 0}, LayerMask::kEverything), nullptr);
    col->SetEnabled(true);
    Body(ball).SetSimulated(false);
    EXPECT_EQ(world.OverlapPoint({0, 0}, LayerMask::kEverything), nullptr);
    Body(ball).SetSimulated(true);
    EXPECT_EQ(world.OverlapPoint({0, 0}, LayerMask::kEverything), col);
}

}  // namespace
}  // namespace platform::testing
