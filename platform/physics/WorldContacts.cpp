// Contacts: the layer matrix filter, recording during the step, delivery after it.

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

// --- Contacts -----------------------------------------------------------------------------------

// The broad phase already pairs only fixtures whose filters let them collide (FilterFor); this
// is what Box2D asks of a contact whose fixture was refiltered.
bool WorldImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return ((matrix[LayerOf(*a)] >> LayerOf(*b)) & 1u) != 0;
}

void WorldImpl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* ca = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (!ca || !cb) return;
    // A collider cut into several pieces reports one contact per pair of colliders.
    if (ca->fixtures_.size() > 1 || cb->fixtures_.size() > 1)
        for (const ContactEvent& e : events)
            if ((e.a.raw() == ca && e.b.raw() == cb) || (e.a.raw() == cb && e.b.raw() == ca)) return;
    ContactEvent e;
    e.a = ca;
    e.b = cb;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    if (!e.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = contact->GetManifold()->pointCount;
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = FromB2(wm.points[i]);
        e.normal = {wm.normal.x, wm.normal.y};
    }
    e.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
    e.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
    events.push_back(e);
}

void WorldImpl::DispatchContacts() {
    if (events.empty()) return;
    std::vector<ContactEvent> pending;
    pending.swap(events);
    // Calls `call` on every live component of the collider's object and of its body's object,
    // as long as both colliders of the contact are alive and live (a callback may end either).
    auto deliver = [this](const ContactEvent& e, bool sideA, auto&& call) {
        Collider2D* ours = sideA ? e.a.get() : e.b.get();
        if (!ours) return;
        GameObject* objects[2] = {&ours->gameObject(), nullptr};
        if (ours->rigidbody_ && &ours->rigidbody_->gameObject() != objects[0])
            objects[1] = &ours->rigidbody_->gameObject();
        recipients_.clear();
        for (GameObject* o : objects)
            if (o)
                for (auto& comp : o->components()) recipients_.emplace_back(comp.get());
        std::vector<Ref<Component>> list;
        list.swap(recipients_);
        for (auto& r : list) {
            Collider2D* a = e.a.get();
            Collider2D* b = e.b.get();
            if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) break;
            if (Component* comp = r.get(); comp && comp->isActiveAndEnabled())
                call(*comp, sideA ? *a : *b, sideA ? *b : *a);
        }
        list.clear();
        if (recipients_.empty()) recipients_.swap(list);
    };
    for (const ContactEvent& e : pending) {
        for (bool sideA : {true, false}) {
            if (e.trigger) {
                deliver(e, sideA, [](Component& comp, Collider2D&, Collider2D& other) {
                    comp.OnTriggerEnter2D(other);
                });
                continue;
            }
            // Box2D's normal points from a to b; ours points from the other collider to us.
            Vec2 normal = sideA ? -e.normal : e.normal;
            Vec2 relative = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            deliver(e, sideA, [&](Component& comp, Collider2D& ours, Collider2D& other) {
                Collision2D col;
                col.gameObject = &other.gameObject();
                col.collider = &other;
                col.otherCollider = &ours;
                col.rigidbody = other.attachedRigidbody();
                col.otherRigidbody = ours.attachedRigidbody();
                col.relativeVelocity = relative;
                col.contactCount = e.pointCount;
                for (int i = 0; i < e.pointCount; ++i) col.contacts[i] = {e.points[i], normal};
                comp.OnCollisionEnter2D(col);
            });
        }
    }
    pending.clear();
    if (events.empty()) events.swap(pending);  // keep the capacity
}

}  // namespace platform
