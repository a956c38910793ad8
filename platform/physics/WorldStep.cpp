// The parts of a step: moving bodies to their transforms, scripted moves, effectors, the
// Box2D step, and writing poses back to the transforms.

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

namespace {

// True when a body already sits at the given pose, compared in world units and degrees. The
// tolerance absorbs rounding from the trip through metres and radians and grows with the
// coordinate: at x = 1000 it is 0.0001 + 0.001 = 0.0011. Angles are not wrapped, so 370 and 10
// degrees count as different.
bool SamePose(Vec2 p, float degrees, const b2Body& body) {
    Vec2 bp = FromB2(body.GetPosition());
    float tol = 1e-4f + 1e-6f * std::max(std::fabs(p.x), std::fabs(p.y));
    if (std::fabs(bp.x - p.x) > tol || std::fabs(bp.y - p.y) > tol) return false;
    return std::fabs(body.GetAngle() * kRad2Deg - degrees) <= 1e-3f;
}

// Compares two collider-to-body mappings. The rotation and scale terms get a fixed tolerance,
// while the offsets get one that grows with their size, as in SamePose.
bool SameMapping(const Affine2& m, const Affine2& n) {
    auto near = [](float a, float b, float tol) { return std::fabs(a - b) <= tol; };
    float tol = 1e-4f + 1e-6f * std::max(std::fabs(m.tx), std::fabs(m.ty));
    return near(m.a, n.a, 1e-5f) && near(m.b, n.b, 1e-5f) && near(m.c, n.c, 1e-5f) && near(m.d, n.d, 1e-5f) &&
           near(m.tx, n.tx, tol) && near(m.ty, n.ty, tol);
}

}  // namespace

// --- The step -----------------------------------------------------------------------------------

void WorldImpl::SyncTransforms() {
    if (Transform::changeCount() == syncedChanges_) return;
    // Only what moved since the last sync, but in the order of the world's lists, as a pass
    // over every body and collider takes them: that order decides the broad phase's, and the
    // order of the step's contacts after it.
    auto byIndex = [](const auto* a, const auto* b) { return a->worldIndex_ < b->worldIndex_; };
    syncBodies_.clear();
    for (Component* c : movedBodies_) {
        auto* rb = static_cast<Rigidbody2D*>(c);
        rb->transform().Unlisted(*rb);
        syncBodies_.push_back(rb);
    }
    movedBodies_.clear();
    std::sort(syncBodies_.begin(), syncBodies_.end(), byIndex);
    for (Rigidbody2D* rb : syncBodies_) {
        b2Body* b = rb->body_;
        Transform& t = rb->transform();
        uint64_t v = t.version();
        // WriteTransforms stores the version it produced, so a body that only the step moved stops
        // here and is not fed back to Box2D.
        if (v == rb->syncedVersion_) continue;
        rb->syncedVersion_ = v;
        Vec2 p = t.position().xy();
        float r = t.rotation();
        // A new version does not prove a new pose. Without this check a resting body would be
        // woken for nothing.
        if (!SamePose(p, r, *b)) {
            b->SetTransform(ToB2(p), r * kDeg2Rad);
            b->SetAwake(true);
        }
    }
    syncColliders_.clear();
    for (Component* c : movedColliders_) {
        auto* col = static_cast<Collider2D*>(c);
        col->transform().Unlisted(*col);
        syncColliders_.push_back(col);
    }
    movedColliders_.clear();
    for (Collider2D* c : unattached_)
        if (c->registered_ && !c->body_) syncColliders_.push_back(c);
    unattached_.clear();
    std::sort(syncColliders_.begin(), syncColliders_.end(), byIndex);
    // A collider can come from both lists. Sorting puts its two entries side by side, so this
    // leaves one and the collider is handled once.
    syncColliders_.erase(std::unique(syncColliders_.begin(), syncColliders_.end()), syncColliders_.end());
    for (Collider2D* cp : syncColliders_) {
        Collider2D& c = *cp;
        if (!c.body_) {
            AttachCollider(c);
            continue;
        }
        Transform& t = c.transform();
        uint64_t v = t.version();
        if (v == c.syncedVersion_) continue;
        c.syncedVersion_ = v;
        if (NearestBody(c) != c.rigidbody_) {  // moved under another body, or out from one
            // Fixtures belong to one b2Body, so a change of body means taking them off the old one
            // and making them on the new one.
            DetachCollider(c);
            AttachCollider(c);
            continue;
        }
        // The loop above places only the bodies of Rigidbody2D components, so a collider that owns
        // its body moves it here.
        if (c.ownsBody_) {
            Vec2 p = t.position().xy();
            float r = t.rotation();
            if (!SamePose(p, r, *c.body_)) c.body_->SetTransform(ToB2(p), r * kDeg2Rad);
        }
        // When a collider and its body move together, the mapping between them stays the same and
        // the fixtures are kept. They are rebuilt only when the collider shifted, turned or scaled
        // relative to the body.
        if (!SameMapping(ToBodySpace(c), c.toBody_)) RebuildFixtures(c, true);
    }
    syncedChanges_ = Transform::changeCount();
}

// Turns a requested pose into the velocity that reaches it in one step: 5 units away with dt =
// 0.02 gives 250 units per second. The body thus travels through the solver instead of jumping. dt
// must not be zero and must match the step that follows; EndMoves then puts the saved velocities
// back.
void WorldImpl::ApplyMoves(float dt) {
    for (Rigidbody2D* rb : bodies) {
        if (!rb->hasMovePosition_ && !rb->hasMoveRotation_) continue;
        b2Body* b = rb->body_;
        rb->velocityBeforeMove_ = FromB2(b->GetLinearVelocity());
        rb->angularBeforeMove_ = b->GetAngularVelocity();
        if (rb->hasMovePosition_)
            b->SetLinearVelocity(ToB2((rb->movePosition_ - FromB2(b->GetPosition())) / dt));
        // The difference is not wrapped: going from 0 to 350 degrees turns the long way round, not
        // back by 10.
        if (rb->hasMoveRotation_) b->SetAngularVelocity((rb->moveRotation_ * kDeg2Rad - b->GetAngle()) / dt);
        b->SetAwake(true);
    }
}

// Runs after the step. Only the velocity a move replaced is restored, so after a position-only
// move the spin gained in the step stays. Clearing the flags makes a request last one step.
void WorldImpl::EndMoves() {
    for (Rigidbody2D* rb : bodies) {
        if (!rb->hasMovePosition_ && !rb->hasMoveRotation_) continue;
        b2Body* b = rb->body_;
        if (rb->hasMovePosition_) b->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
        if (rb->hasMoveRotation_) b->SetAngularVelocity(rb->angularBeforeMove_);
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    }
}

// Applies each effector's force in two passes: first it gathers the dynamic bodies that overlap
// the object's active triggers, then it pushes each one along the line to the effector's position.
// A positive magnitude pulls towards that point, a negative one pushes away.
void WorldImpl::ApplyEffectors() {
    std::vector<b2Body*> pulled;
    for (PointEffector2D* e : effectors) {
        if (e->forceMagnitude == 0) continue;
        pulled.clear();
        for (Collider2D* area : e->gameObject().GetComponents<Collider2D>()) {
            if (!area->isTrigger_ || !area->isActiveAndEnabled()) continue;
            for (b2Fixture* f : area->fixtures_) {
                b2Body* own = f->GetBody();
                if (!own->IsEnabled()) continue;
                ForEachOverlap(*f->GetShape(), own->GetTransform(), e->colliderMask, true,
                               [&](b2Fixture* other) {
                                   b2Body* b = other->GetBody();
                                   // A body can overlap with several fixtures or in several areas;
                                   // the search keeps it in the list once, so it gets the force
                                   // once.
                                   if (b != own && b->GetType() == b2_dynamicBody && b->IsEnabled() &&
                                       std::find(pulled.begin(), pulled.end(), b) == pulled.end())
                                       pulled.push_back(b);
                                   return true;
                               });
            }
        }
        b2Vec2 centre = ToB2(e->transform().position().xy());
        for (b2Body* b : pulled) {
            b2Vec2 d = centre - b->GetWorldCenter();
            float len = d.Length();
            // At the centre there is no direction, and the division by len below would fail.
            if (len < 1e-6f) continue;
            // The floor of 1 caps the force near the centre. With magnitude 100 and a scaled
            // distance of 4, InverseLinear gives 25 and InverseSquared 6.25; at a distance of 1 or
            // less both give the full 100.
            float scaled = std::max(len * kToUnits * e->distanceScale, 1.0f);
            float magnitude = e->forceMagnitude;
            if (e->forceMode == EffectorForceMode2D::InverseLinear) magnitude /= scaled;
            if (e->forceMode == EffectorForceMode2D::InverseSquared) magnitude /= scaled * scaled;
            // Dividing by len makes d a unit vector.
            b->ApplyForceToCenter((magnitude * kToMeters / len) * d, true);
        }
    }
}

void WorldImpl::Step(float dt) {
    // Joints are tried before the solver runs, so one created now already takes part in this step.
    for (HingeJoint2D* j : joints) TryCreateJoint(*j);
    world.Step(dt, def.velocityIterations, def.positionIterations);
}

void WorldImpl::WriteTransforms() {
    uint64_t changesBeforeWrite = Transform::changeCount();
    bool movedChildren = false;
    written_.clear();
    for (Rigidbody2D* rb : bodies) {
        b2Body* b = rb->body_;
        if (!b->IsAwake() || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        Transform& t = rb->transform();
        Vec2 p = FromB2(b->GetPosition());
        // Physics has no depth, so the transform's own z is kept.
        t.SetPosition({p.x, p.y, t.position().z});
        // A body with fixed rotation keeps the transform's angle as it is, unless it still carries
        // an angular velocity.
        if (!b->IsFixedRotation() || b->GetAngularVelocity() != 0) t.SetRotation(b->GetAngle() * kRad2Deg);
        movedChildren |= t.childCount() > 0;
        written_.push_back(rb);
    }
    // Versions are read after every write: a body may sit below another one.
    for (Rigidbody2D* rb : written_) {
        rb->syncedVersion_ = rb->transform().version();
        for (Collider2D* c : rb->colliders_) c->syncedVersion_ = c->transform().version();
    }
    // Only our own writes happened since the sync: bodies and transforms agree, unless a body
    // that was not written (asleep) sits below one that was. Anything else that moved in
    // between is left for the next sync to find.
    if (changesBeforeWrite != syncedChanges_) return;
    // Only a written body with children can have moved another body's transform, so the scan is
    // skipped otherwise. Returning early leaves the old count in place, which makes the next
    // SyncTransforms do its pass.
    if (movedChildren)
        for (Rigidbody2D* rb : bodies)
            if (rb->transform().version() != rb->syncedVersion_) return;
    // With the counts equal, the next SyncTransforms returns at once if nothing else changes.
    syncedChanges_ = Transform::changeCount();
}

}  // namespace platform
