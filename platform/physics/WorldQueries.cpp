// Overlap and cast queries, and the lists of indexed layers.

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PointEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WorldImpl.h"

namespace platform {

using units::FromB2;
using units::kToMeters;
using units::kToUnits;
using units::ToB2;

// --- Queries ------------------------------------------------------------------------------------

bool WorldImpl::Accepts(const b2Fixture& f, int layerMask, bool triggers) const {
    // The category is the single bit of the fixture's layer, so this asks whether that layer is in
    // the mask; a mask of -1 accepts all layers.
    if ((static_cast<uint32_t>(layerMask) & f.GetFilterData().categoryBits) == 0) return false;
    return triggers || !f.IsSensor();
}

// The broad phase compares enlarged boxes, so a reported fixture may not touch the box at all.
// Callbacks have to test the layer, the trigger flag and the exact shape themselves.
void WorldImpl::QueryLayers(b2QueryCallback& callback, const b2AABB& box, int layerMask) const {
    const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
    // Turns the broad phase's proxy ids into fixtures and passes the callback's answer back, so
    // that returning false ends the query.
    struct Wrapper {
        const b2BroadPhase* bp;
        b2QueryCallback* callback;
        bool QueryCallback(int32 proxyId) {
            return callback->ReportFixture(static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId))->fixture);
        }
    } wrapper{&bp, &callback};
    bp.Query(&wrapper, box, static_cast<uint32>(layerMask));
}

bool WorldImpl::OverlapIndexed(const b2CircleShape& circle, const b2Transform& xf, int layerMask, bool triggers,
                               Collider2D*& found) const {
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    // Shapes closer than b2TestOverlap's tolerance count as overlapping: widen the box by more.
    const b2Vec2 slack(0.01f, 0.01f);
    // Widening only lets more candidates through; the exact shape test below still decides.
    box.lowerBound -= slack;
    box.upperBound += slack;
    b2Fixture* first = nullptr;
    // Each round handles the lowest set bit and then clears it: for bits 1010 in binary it visits
    // layer 1, then layer 3.
    for (uint32_t bits = indexedLayers & static_cast<uint32_t>(layerMask); bits; bits &= bits - 1) {
        for (b2Fixture* f : layerFixtures[static_cast<size_t>(__builtin_ctz(bits))]) {
            // Child 0 is the whole fixture here, as circles and polygons have a single child.
            const b2Body* body = f->GetBody();
            // A disabled body has left the broad phase: the query would not see it.
            if (!body->IsEnabled() || !b2TestOverlap(box, f->GetAABB(0))) continue;
            if (!Accepts(*f, layerMask, triggers)) continue;
            if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, body->GetTransform())) continue;
            // It is fixtures that are counted, so two overlapping pieces of one collider also send
            // the caller to the broad phase. `found` is not written in that case.
            if (first) return false;
            first = f;
        }
    }
    found = first ? reinterpret_cast<Collider2D*>(first->GetUserData().pointer) : nullptr;
    return true;
}

bool WorldImpl::HitsTriggers(QueryTriggers t) const {
    return t == QueryTriggers::UseGlobal ? def.queriesHitTriggers : t == QueryTriggers::Include;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 point, float radius, int layerMask, QueryTriggers triggers) {
    // A circle without extent is answered by the exact point test.
    if (radius <= 0) return OverlapPoint(point, layerMask, triggers);
    if (impl_->def.autoSyncTransforms) impl_->SyncTransforms();
    b2CircleShape s;
    s.m_radius = radius * kToMeters;
    b2Transform xf(ToB2(point), b2Rot(0));
    Collider2D* found = nullptr;
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    // The shortcut is valid only if every masked layer is indexed. With mask 0110 and indexed
    // layers 0010 in binary, 0100 is left over and the broad phase is asked instead.
    if (mask && (mask & ~impl_->indexedLayers) == 0 &&
        impl_->OverlapIndexed(s, xf, layerMask, impl_->HitsTriggers(triggers), found))
        return found;
    // Reached also when the shortcut found several fixtures. Returning false stops at the first
    // overlap, so the broad phase's order picks the collider.
    impl_->ForEachOverlap(s, xf, layerMask, impl_->HitsTriggers(triggers), [&](b2Fixture* f) {
        found = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        return false;
    });
    return found;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 point, float radius, int layerMask,
                                                        QueryTriggers triggers) {
    if (impl_->def.autoSyncTransforms) impl_->SyncTransforms();
    std::vector<Collider2D*> out;
    b2CircleShape s;
    // The floor keeps the radius positive, so a zero or negative one acts as a tiny circle.
    s.m_radius = std::max(radius * kToMeters, 1e-6f);
    b2Transform xf(ToB2(point), b2Rot(0));
    impl_->ForEachOverlap(s, xf, layerMask, impl_->HitsTriggers(triggers), [&](b2Fixture* f) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        // A collider made of several pieces is reported once per piece but listed once, at the
        // place where it was first met.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        return true;
    });
    return out;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, int layerMask, QueryTriggers triggers) {
    if (impl_->def.autoSyncTransforms) impl_->SyncTransforms();
    struct Query : b2QueryCallback {
        WorldImpl* self;
        b2Vec2 p;
        int mask;
        bool triggers;
        Collider2D* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            // Returning true passes over a fixture and goes on; the first one that really contains
            // the point ends the query below.
            if (!self->Accepts(*f, mask, triggers) || !f->TestPoint(p)) return true;
            found = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            return false;
        }
    } q;
    q.self = impl_.get();
    q.p = ToB2(point);
    q.mask = layerMask;
    q.triggers = impl_->HitsTriggers(triggers);
    b2AABB box;
    // A box of zero size is enough, because it still overlaps each fixture box that contains the
    // point.
    box.lowerBound = q.p;
    box.upperBound = q.p;
    impl_->QueryLayers(q, box, layerMask);
    return q.found;
}

RaycastHit2D PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                      int layerMask, QueryTriggers triggers) {
    RaycastHit2D hit;
    Vec2 dir = direction.normalized();
    // Without travel the cast becomes an overlap test at the origin. A hit then leaves fraction
    // and distance at their defaults, and OverlapCircle does any syncing itself.
    if (distance <= 0 || dir.sqrMagnitude() == 0) {
        if (Collider2D* c = OverlapCircle(origin, radius, layerMask, triggers)) {
            hit.collider = c;
            hit.rigidbody = c->attachedRigidbody();
            hit.point = origin;
            hit.normal = -dir;
            hit.centroid = origin;
        }
        return hit;
    }
    if (impl_->def.autoSyncTransforms) impl_->SyncTransforms();
    b2CircleShape s;
    s.m_radius = std::max(radius * kToMeters, 1e-6f);
    b2Vec2 start = ToB2(origin);
    b2Vec2 travel = ToB2(dir * distance);
    b2AABB box;
    // The box covers the circle at both ends of its path. From (0, 0) with travel (3, -1) and
    // radius 0.5 it runs from (-0.5, -1.5) to (3.5, 0.5).
    box.lowerBound = b2Min(start, start + travel) - b2Vec2(s.m_radius, s.m_radius);
    box.upperBound = b2Max(start, start + travel) + b2Vec2(s.m_radius, s.m_radius);
    struct Query : b2QueryCallback {
        WorldImpl* self;
        const b2CircleShape* circle;
        b2Transform from;
        b2Vec2 travel;
        int mask;
        bool triggers;
        // Lies above every fraction a cast can accept, which end at 1, so the first hit always
        // replaces it.
        float best = 2;
        b2Fixture* bestFixture = nullptr;
        b2Vec2 bestNormal;
        bool ReportFixture(b2Fixture* f) override {
            if (!self->Accepts(*f, mask, triggers)) return true;
            const b2Transform& xf = f->GetBody()->GetTransform();
            // A fixture touched at the start counts as a hit at fraction 0, with no normal
            // recorded. The first such fixture is kept, and no later cast can beat 0.
            if (b2TestOverlap(circle, 0, f->GetShape(), 0, from, xf)) {
                if (best > 0) {
                    best = 0;
                    bestFixture = f;
                }
                return true;
            }
            b2ShapeCastInput in;
            // The fixture is A and the moving circle is B, so the travel belongs to B and the
            // resulting normal points from the surface towards the circle.
            in.proxyA.Set(f->GetShape(), 0);
            in.transformA = xf;
            in.proxyB.Set(circle, 0);
            in.transformB = from;
            in.translationB = travel;
            b2ShapeCastOutput out;
            // The strict comparison keeps the earlier reported fixture when two are hit at the
            // same fraction.
            if (b2ShapeCast(&out, &in) && out.lambda < best && out.lambda <= 1) {
                best = out.lambda;
                bestFixture = f;
                bestNormal = out.normal;
            }
            return true;
        }
    } q;
    q.self = impl_.get();
    q.circle = &s;
    q.from = b2Transform(start, b2Rot(0));
    q.travel = travel;
    q.mask = layerMask;
    q.triggers = impl_->HitsTriggers(triggers);
    impl_->QueryLayers(q, box, layerMask);
    if (!q.bestFixture) return hit;
    auto* c = reinterpret_cast<Collider2D*>(q.bestFixture->GetUserData().pointer);
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.fraction = q.best;
    // The fraction applies to the whole path: 0.25 of a distance of 200 gives 50.
    hit.distance = q.best * distance;
    hit.centroid = origin + dir * hit.distance;
    // The circle's own edge in the direction of the surface; Box2D's point lies on the skin
    // it keeps around polygons.
    hit.normal = q.best > 0 ? Vec2{q.bestNormal.x, q.bestNormal.y}.normalized() : -dir;
    // With the centroid at (5, 0), normal (-1, 0) and radius 2 the point is (7, 0). A hit at the
    // start has no contact normal, so it reports the origin, and the normal above faces back along
    // the cast.
    hit.point = q.best > 0 ? hit.centroid - hit.normal * radius : origin;
    return hit;
}

}  // namespace platform
