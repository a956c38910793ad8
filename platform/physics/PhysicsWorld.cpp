#include "platform/physics/PhysicsWorld.h"

// The physics service: settings, the layer matrix, indexed layers and the step in order. The
// world behind it is in the World*.cpp files: WorldBodies (bodies, colliders, shapes, mass,
// joints), WorldStep (the sync and the step's parts), WorldContacts, WorldQueries.

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PointEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WorldImpl.h"

namespace platform {

using units::FromB2;
using units::kToMeters;
using units::kToUnits;
using units::ToB2;

namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount;
}

}  // namespace

// --- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(PhysicsWorldDef def) : impl_(std::make_unique<WorldImpl>(def)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Host& host) {
    if (auto* w = host.GetService<PhysicsWorld>()) return *w;
    return host.AddService<PhysicsWorld>();
}

Vec2 PhysicsWorld::gravity() const {
    return impl_->def.gravity;
}

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->def.gravity = g;
    impl_->world.SetGravity(ToB2(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("IgnoreLayerCollision: layers must be in 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    auto& m = impl_->matrix;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    for (Collider2D* c : impl_->colliders) impl_->RefilterFixtures(*c);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return ((impl_->matrix[a] >> b) & 1u) == 0;
}

int PhysicsWorld::GetLayerCollisionMask(int layer) const {
    return ValidLayer(layer) ? static_cast<int>(impl_->matrix[layer]) : 0;
}

void PhysicsWorld::SetLayerCollisionMask(int layer, int mask) {
    if (!ValidLayer(layer)) {
        Log::Error("SetLayerCollisionMask: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    // The matrix stays symmetric: the column follows the row.
    auto& m = impl_->matrix;
    auto bits = static_cast<uint32_t>(mask);
    m[layer] = bits;
    for (int j = 0; j < LayerMask::kLayerCount; ++j) {
        if ((bits >> j) & 1u)
            m[j] |= 1u << layer;
        else
            m[j] &= ~(1u << layer);
    }
    for (Collider2D* c : impl_->colliders) impl_->RefilterFixtures(*c);
}

bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->def.queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool on) {
    impl_->def.queriesHitTriggers = on;
}
bool PhysicsWorld::autoSyncTransforms() const {
    return impl_->def.autoSyncTransforms;
}
void PhysicsWorld::SetAutoSyncTransforms(bool on) {
    impl_->def.autoSyncTransforms = on;
}

void PhysicsWorld::IndexLayer(int layer) {
    if (!ValidLayer(layer)) return;
    WorldImpl& w = *impl_;
    const uint32_t bit = 1u << layer;
    if (w.indexedLayers & bit) return;
    w.indexedLayers |= bit;
    for (Collider2D* c : w.colliders) w.IndexFixtures(*c, bit);
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncTransforms();
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    WorldImpl& w = *impl_;
    w.SyncTransforms();
    w.ApplyMoves(dt);
    // Effectors act before the step, on the overlaps at the bodies' current places, so that
    // their pull moves bodies in this same step and switching one off takes effect at once.
    w.ApplyEffectors();
    w.Step(dt);
    w.EndMoves();
    w.WriteTransforms();
    w.DispatchContacts();
}

void PhysicsWorld::FrameBegin(Host&) {
    impl_->SyncTransforms();
}

void PhysicsWorld::FixedStep(Host& host) {
    Step(host.time().fixedDeltaTime);
}

int PhysicsWorld::bodyCount() const {
    return impl_->world.GetBodyCount() - 1;
}

int PhysicsWorld::contactCount() const {
    int n = 0;
    for (const b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++n;
    return n;
}

}  // namespace platform
