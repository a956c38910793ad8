// 500 dynamic circles bouncing among 300 static boxes inside four walls: one fixed step through
// our layer (transform sync, step, transform write-back, contact dispatch) against the same
// world stepped with bare Box2D. LayerVsBare steps both in turn and reports the ratio.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using platform::Vec2;

constexpr int kCircles = 500;
constexpr int kBoxes = 300;
constexpr float kStep = 0.02f;
// Metres per world unit. BareWorld multiplies positions, sizes, radii and velocities by it,
// because Box2D takes metres while the layout is in world units.
constexpr float kMeters = 1.0f / platform::PhysicsWorld::kUnitsPerMeter;
constexpr Vec2 kArena{3200, 1600};  // world units
constexpr float kBoxSize = 48;
// Half the thickness of a wall: MakeLayout makes the walls 2 * kWall = 80 units thick and puts
// their centres kWall outside the arena's edge.
constexpr float kWall = 40;

struct Box {
    // The centre and the full extents, in world units; SetAsBox in BareWorld wants half extents
    // and so halves the size.
    Vec2 at, size;
};
struct Circle {
    Vec2 at, velocity;
    float radius;
};
struct Layout {
    std::vector<Box> boxes;  // the 300 obstacles, then the four walls
    std::vector<Circle> circles;
};

// The seed is fixed, so repeated calls give the same layout and the layer and bare benchmarks
// start from identical worlds. Adding, removing or reordering a rnd call shifts the values drawn
// after it, and figures from before and after such a change no longer describe the same scene.
Layout MakeLayout() {
    uint32_t seed = 12345;
    auto rnd = [&seed](float lo, float hi) {
        // A linear congruential generator; the unsigned arithmetic wraps modulo 2^32 by design.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed fit a float exactly, and dividing them by 2^24 gives a
        // fraction from 0 up to just below 1, which is then scaled to the range lo to hi.
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    Layout l;
    // Obstacles on a jittered 20 × 15 grid.
    for (int i = 0; i < kBoxes; ++i) {
        // Centre of the grid cell, with the arena centred on the origin. Cells are 160 wide and
        // about 106.7 high: for i = 0, cx = 80 - 1600 = -1520 and cy = 53.3 - 800 = -746.7.
        float cx = (static_cast<float>(i % 20) + 0.5f) * kArena.x / 20 - kArena.x / 2;
        float cy = (static_cast<float>(i / 20) + 0.5f) * kArena.y / 15 - kArena.y / 2;
        // Braces evaluate their items from left to right, so x is drawn before y on any compiler.
        // With the jitter of at most 10 in y and the half size of 24, a box stays within 34 of its
        // row's centre line, short of the 53.3 at which the cell ends.
        l.boxes.push_back({{cx + rnd(-20, 20), cy + rnd(-10, 10)}, {kBoxSize, kBoxSize}});
    }
    // The centre lies at -800 - 40 = -840 and the half height is 40, so the inner face is exactly
    // on the arena's edge at -800. The extra 4 * kWall of length makes the walls overlap at the
    // corners, which leaves no gap for a ball to slip through.
    l.boxes.push_back({{0, -kArena.y / 2 - kWall}, {kArena.x + 4 * kWall, 2 * kWall}});
    l.boxes.push_back({{0, kArena.y / 2 + kWall}, {kArena.x + 4 * kWall, 2 * kWall}});
    l.boxes.push_back({{-kArena.x / 2 - kWall, 0}, {2 * kWall, kArena.y + 4 * kWall}});
    l.boxes.push_back({{kArena.x / 2 + kWall, 0}, {2 * kWall, kArena.y + 4 * kWall}});
    // Circles in the lanes between the grid rows, moving every which way.
    for (int i = 0; i < kCircles; ++i) {
        float x = rnd(-kArena.x / 2 + 30, kArena.x / 2 - 30);
        // i % 15 deals the circles out over 15 lanes, each just above the lower border of a grid
        // row. With the 5 added below, lane 1 is at 106.7 - 800 + 7 = -686.3.
        float y = (static_cast<float>(i % 15)) * kArena.y / 15 - kArena.y / 2 + 2;
        l.circles.push_back({{x, y + 5}, {rnd(-300, 300), rnd(-300, 300)}, rnd(10, 18)});
    }
    return l;
}

// Bouncy and frictionless, without gravity: the bodies never come to rest.
const platform::PhysicsMaterial2D kBouncy{0.0f, 1.0f};

struct LayerWorld {
    platform::Host host;
    // Points at the service added to host, so it is valid only as long as this struct's host is.
    platform::PhysicsWorld* world;
    explicit LayerWorld(const Layout& l) : host(platform::HostConfig{}) {
        world = &host.AddService<platform::PhysicsWorld>(platform::PhysicsWorldDef{.gravity = {0, 0}});
        platform::Scene& s = host.scene();
        for (const Box& b : l.boxes) {
            platform::GameObject& o = s.CreateObject("box");
            o.transform().SetPosition(b.at);
            // No Rigidbody2D is added here, which is what makes the boxes static; the balls below
            // get one.
            o.AddComponent<platform::BoxCollider2D>(b.size).SetSharedMaterial(kBouncy);
        }
        for (const Circle& c : l.circles) {
            platform::GameObject& o = s.CreateObject("ball");
            o.transform().SetPosition(c.at);
            platform::Rigidbody2DDef def;
            def.velocity = c.velocity;
            // Matches BareWorld, where b2BodyDef leaves angular damping at its default of 0.
            def.angularDrag = 0;
            o.AddComponent<platform::Rigidbody2D>(def);
            o.AddComponent<platform::CircleCollider2D>(c.radius).SetSharedMaterial(kBouncy);
        }
    }
    // Steps the physics service directly instead of running a host frame, so the timing leaves out
    // the rest of the frame.
    void Step() { world->Step(kStep); }
};

struct BareWorld {
    // Owns the bodies and fixtures created below and frees them with itself, so the raw b2Body
    // pointers need no cleanup.
    b2World world{b2Vec2(0, 0)};
    explicit BareWorld(const Layout& l) {
        for (const Box& b : l.boxes) {
            // The type is left at b2BodyDef's default, static.
            b2BodyDef bd;
            bd.position.Set(b.at.x * kMeters, b.at.y * kMeters);
            b2Body* body = world.CreateBody(&bd);
            b2PolygonShape shape;
            shape.SetAsBox(b.size.x * 0.5f * kMeters, b.size.y * 0.5f * kMeters);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.friction = 0;
            fd.restitution = 1;
            // CreateFixture clones the shape, so the local one may go out of scope.
            body->CreateFixture(&fd);
        }
        for (const Circle& c : l.circles) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(c.at.x * kMeters, c.at.y * kMeters);
            bd.linearVelocity.Set(c.velocity.x * kMeters, c.velocity.y * kMeters);
            b2Body* body = world.CreateBody(&bd);
            b2CircleShape shape;
            shape.m_radius = c.radius * kMeters;
            b2FixtureDef fd;
            fd.shape = &shape;
            // Must not be zero: the mass computed from it is the divisor below. Its exact value
            // drops out when the mass is set to 1.
            fd.density = 1;
            fd.friction = 0;
            fd.restitution = 1;
            body->CreateFixture(&fd);
            // Mass 1, as the layer gives every body by default.
            b2MassData md;
            body->GetMassData(&md);
            // The inertia is scaled by the same factor as the mass, so a ball keeps the spin
            // behaviour of a uniform disc: I / m stays at half the radius squared.
            float k = 1.0f / md.mass;
            md.I *= k;
            md.mass = 1;
            body->SetMassData(&md);
        }
    }
    // 8 velocity and 3 position iterations; changing them changes the baseline that the layer is
    // measured against.
    void Step() { world.Step(kStep, 8, 3); }
};

// 50 steps of 0.02 s are one simulated second, run before timing so that the start-up from the
// initial layout is not measured.
constexpr int kWarmUp = 50;

void BM_LayerStep(benchmark::State& state) {
    Layout l = MakeLayout();
    LayerWorld w(l);
    for (int i = 0; i < kWarmUp; ++i) w.Step();
    for (auto _ : state) w.Step();
    state.counters["contacts"] = w.world->contactCount();
}
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStep(benchmark::State& state) {
    Layout l = MakeLayout();
    BareWorld w(l);
    for (int i = 0; i < kWarmUp; ++i) w.Step();
    for (auto _ : state) w.Step();
    int touching = 0;
    // Box2D's list also holds pairs whose bounding boxes overlap without the shapes meeting, so
    // only touching ones are counted. The walk comes after the timed loop and shows the state
    // after the last step.
    for (b2Contact* c = w.world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
    state.counters["contacts"] = touching;
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn, so that both figures come from the same moments of the run.
void BM_LayerVsBare(benchmark::State& state) {
    Layout l = MakeLayout();
    LayerWorld layer(l);
    BareWorld bare(l);
    for (int i = 0; i < kWarmUp; ++i) {
        layer.Step();
        bare.Step();
    }
    using Clock = std::chrono::steady_clock;
    double layerSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        layer.Step();
        // One reading ends the layer's span and starts the bare one's. The benchmark's own time
        // covers both steps, so the separate costs are found only in the counters.
        auto t1 = Clock::now();
        bare.Step();
        auto t2 = Clock::now();
        layerSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["layer_us"] = layerSeconds / n * 1e6;
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    // The iteration count cancels out: totals of 3 s and 2 s give 1.5, the layer taking half as
    // long again as bare Box2D.
    state.counters["ratio"] = layerSeconds / bareSeconds;
}
BENCHMARK(BM_LayerVsBare)->Unit(benchmark::kMicrosecond);

// The hero's per-step particle test: a zero-distance circle query, with the transform sync
// that every query does first.
void BM_OverlapCircleQuery(benchmark::State& state) {
    Layout l = MakeLayout();
    LayerWorld w(l);
    w.Step();
    int i = 0;
    for (auto _ : state) {
        // Spreads the queries over the arena without random numbers: x runs from -1500 to 1499 and
        // y from -750 to 749, inside the walls. For i = 100, 3700 % 3000 - 1500 = -800 and 5300 %
        // 1500 - 750 = 50. Nothing steps the world in this loop, so the bodies stay put between
        // queries.
        Vec2 p{static_cast<float>((i * 37) % 3000) - 1500, static_cast<float>((i * 53) % 1500) - 750};
        benchmark::DoNotOptimize(w.world->OverlapCircle(p, 34, platform::LayerMask::kEverything));
        ++i;
    }
}
BENCHMARK(BM_OverlapCircleQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
