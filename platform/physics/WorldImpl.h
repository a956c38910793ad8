#pragma once
// Internal to platform/physics: the Box2D world behind PhysicsWorld and the bookkeeping that
// ties bodies, fixtures and joints to components. Only this folder's .cpp files include it.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Collider2D;
class HingeJoint2D;
class PointEffector2D;
class Rigidbody2D;

namespace units {
constexpr float kToMeters = 1.0f / PhysicsWorld::kUnitsPerMeter;
constexpr float kToUnits = PhysicsWorld::kUnitsPerMeter;
inline b2Vec2 ToB2(Vec2 v) {
    return {v.x * kToMeters, v.y * kToMeters};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x * kToUnits, v.y * kToUnits};
}
}  // namespace units

class WorldImpl : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
  public:
    explicit WorldImpl(const PhysicsWorldDef& def);
    ~WorldImpl() override;

    // --- Components coming and going ---
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void AddJoint(HingeJoint2D& j);
    void RemoveJoint(HingeJoint2D& j);
    void AddEffector(PointEffector2D& e);
    void RemoveEffector(PointEffector2D& e);

    // --- Shapes and mass ---
    // reshapeOnly: same pieces at new sizes, updated in place where possible.
    void RebuildFixtures(Collider2D& c, bool reshapeOnly);
    void RefilterFixtures(Collider2D& c);
    void ApplyMass(Rigidbody2D& rb);
    void TryCreateJoint(HingeJoint2D& j);
    void DestroyJoint(HingeJoint2D& j);

    // --- The step, in order ---
    void SyncTransforms();
    void ApplyMoves(float dt);
    void ApplyEffectors();
    void Step(float dt);
    void EndMoves();
    void WriteTransforms();
    void DispatchContacts();

    // --- Queries ---
    // Calls f(fixture) for each fixture on a masked layer whose shape overlaps `shape` at `xf`;
    // f returns false to stop.
    template <class F>
    void ForEachOverlap(const b2Shape& shape, const b2Transform& xf, int layerMask, bool triggers, F&& f);
    bool Accepts(const b2Fixture& f, int layerMask, bool triggers) const;
    // Reports the fixtures on the masked layers whose fat boxes overlap `box`, as the world's
    // QueryAABB does and in its order, without walking the broad phase's subtrees of other
    // layers (a crowd of heroes, when blocks are asked for).
    void QueryLayers(b2QueryCallback& callback, const b2AABB& box, int layerMask) const;
    // A fixture's filter: its layer as its category bit, and as its mask the layers it meets in
    // the matrix, so that the broad phase pairs only fixtures that may collide.
    b2Filter FilterFor(int layer) const;
    static unsigned LayerOf(const b2Fixture& f) {
        return static_cast<unsigned>(__builtin_ctz(f.GetFilterData().categoryBits));
    }
    // Fixtures of the indexed layers (see PhysicsWorld::IndexLayer), kept in step with the
    // fixtures as they are made, destroyed and moved between layers.
    void IndexFixtures(const Collider2D& c, uint32_t layers);  // those of c on `layers` (bits)
    void UnindexFixtures(const Collider2D& c);
    // The first collider on the masked, indexed layers whose shape overlaps the circle, found
    // without walking the broad phase: `found` is set and true returned when none or one
    // fixture overlaps (the broad phase would find the same); false when several do, so the
    // caller asks the broad phase, whose order decides which comes first.
    bool OverlapIndexed(const b2CircleShape& circle, const b2Transform& xf, int layerMask, bool triggers,
                        Collider2D*& found) const;
    uint32_t indexedLayers = 0;                            // bit i: layer i is indexed
    std::array<std::vector<b2Fixture*>, 32> layerFixtures;  // per indexed layer, in no order
    bool HitsTriggers(QueryTriggers t) const;

    // --- Box2D callbacks (during Step only; they only record) ---
    void BeginContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    PhysicsWorldDef def;
    b2World world;
    b2Body* ground = nullptr;         // static body at the origin, the other end of world-pinned joints
    std::array<uint32_t, 32> matrix;  // bit j of row i: layers i and j collide

    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<HingeJoint2D*> joints;
    std::vector<PointEffector2D*> effectors;

    struct ContactEvent {
        Ref<Collider2D> a, b;
        bool trigger = false;
        int pointCount = 0;
        Vec2 points[2];
        Vec2 normal;  // from a to b
        Vec2 velocityA, velocityB;
    };
    std::vector<ContactEvent> events;

  private:
    template <class T>
    static void Enlist(std::vector<T*>& list, T& item) {
        item.worldIndex_ = list.size();
        list.push_back(&item);
    }
    template <class T>
    static bool Listed(const std::vector<T*>& list, const T& item) {
        return item.worldIndex_ < list.size() && list[item.worldIndex_] == &item;
    }
    template <class T>
    static void Unlist(std::vector<T*>& list, T& item) {
        if (!Listed(list, item)) return;
        size_t i = item.worldIndex_;
        list[i] = list.back();
        list[i]->worldIndex_ = i;
        list.pop_back();
    }
    void AttachCollider(Collider2D& c);
    void DetachCollider(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    Rigidbody2D* NearestBody(const Collider2D& c) const;
    Affine2 ToBodySpace(const Collider2D& c) const;
    // Transform::changeCount() when bodies and transforms last agreed; changeCount_ + 1 is never
    // a valid starting value, so the first sync always runs.
    uint64_t syncedChanges_ = ~uint64_t{0};
    // Bodies and colliders whose transform (or an ancestor's) changed since the last sync,
    // listed by the transforms they watch; and colliders left without a body, to attach.
    std::vector<Component*> movedBodies_, movedColliders_;
    std::vector<Collider2D*> unattached_;
    std::vector<Rigidbody2D*> syncBodies_;    // scratch: the moved bodies in list order
    std::vector<Collider2D*> syncColliders_;  // scratch: the same for colliders
    std::vector<Rigidbody2D*> written_;       // scratch: bodies whose transforms the last step wrote
    std::vector<Ref<Component>> recipients_;  // scratch for dispatch
};

template <class F>
void WorldImpl::ForEachOverlap(const b2Shape& shape, const b2Transform& xf, int layerMask, bool triggers,
                               F&& f) {
    struct Query : b2QueryCallback {
        WorldImpl* self;
        const b2Shape* shape;
        b2Transform xf;
        int mask;
        bool triggers;
        std::remove_reference_t<F>* fn;
        bool ReportFixture(b2Fixture* fixture) override {
            if (!self->Accepts(*fixture, mask, triggers)) return true;
            const b2Body* body = fixture->GetBody();
            if (!b2TestOverlap(shape, 0, fixture->GetShape(), 0, xf, body->GetTransform())) return true;
            return (*fn)(fixture);
        }
    } q;
    q.self = this;
    q.shape = &shape;
    q.xf = xf;
    q.mask = layerMask;
    q.triggers = triggers;
    q.fn = &f;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    QueryLayers(q, box, layerMask);
}

}  // namespace platform
