#pragma once
// The host service that owns the 2D physics world. It steps once per fixed step after every
// FixedUpdate: it moves bodies to where scripts put their transforms, applies point effectors,
// steps, writes body poses back to the transforms, and then delivers the contacts that began
// during the step. Everything outside reads and writes world units (a cell is 64); Box2D sees
// metres through kUnitsPerMeter.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/physics/RaycastHit2D.h"

namespace platform {

class Collider2D;
class Host;
class WorldImpl;

// Whether a query finds trigger colliders: as the world's queriesHitTriggers says, or always,
// or never.
enum class QueryTriggers { UseGlobal, Include, Ignore };

struct PhysicsWorldDef {
    // World units per second squared: 9.81 m/s² with one metre per cell.
    Vec2 gravity{0, -9.81f * 64.0f};
    int velocityIterations = 8;
    int positionIterations = 3;
    // Queries find trigger colliders too: the game finds its particles and goal lines, which
    // are triggers, with the same overlap queries it uses for solid blocks.
    bool queriesHitTriggers = true;
    // Queries first move bodies to transforms that scripts changed since the last step, so a
    // block placed this frame is found at its new place.
    bool autoSyncTransforms = true;
};

class PhysicsWorld : public Service {
public:
    // A power of two, so converting positions between the two unit systems is exact.
    static constexpr float kUnitsPerMeter = 64.0f;

    explicit PhysicsWorld(PhysicsWorldDef def = {});
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    // The host's world; a world with default settings is added when the host has none yet.
    static PhysicsWorld& Of(Host& host);

    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    // The layer collision matrix: every pair collides until told otherwise. Changing it
    // re-filters the existing fixtures at once.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Bit i set: `layer` collides with layer i.
    int GetLayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, int mask);

    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool on);
    bool autoSyncTransforms() const;
    void SetAutoSyncTransforms(bool on);

    // Keeps a list of the fixtures on `layer` apart from the broad phase, for a layer of small,
    // many things that one layer mask asks for over and over (particles under every ball):
    // OverlapCircle on indexed layers only then tests their few fixtures instead of walking
    // every nearby fixture. What the queries find does not change.
    void IndexLayer(int layer);

    // --- Queries (world units; layerMask bit i = layer i) ---
    // The first collider found overlapping the circle, or null.
    Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask,
                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, int layerMask,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    Collider2D* OverlapPoint(Vec2 point, int layerMask, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The nearest collider that a circle moving from origin along direction meets within
    // distance. A zero distance or a zero direction is an overlap test at origin.
    RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask,
                            QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Moves bodies to transforms that code changed since the last step (see autoSyncTransforms).
    void SyncTransforms();

    // One step of `dt` seconds with the sequence described at the top. FixedStep calls it.
    void Step(float dt);
    // Frame step 1, after the input services: moves bodies to their transforms, so that what
    // the fixed steps' queries see never depends on whether a reader of the world (the bot)
    // synced it earlier in the tick. A replay has no such reader and must see the same world.
    void FrameBegin(Host& host) override;
    void FixedStep(Host& host) override;

    // Counts of simulated things, for tests and diagnostics.
    int bodyCount() const;
    int contactCount() const;

    WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<WorldImpl> impl_;
};

}  // namespace platform
