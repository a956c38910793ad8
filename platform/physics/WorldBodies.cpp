// The world's bodies, colliders, their shapes and mass, and joints.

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

// Whether the component will still be live once the deactivation or destruction that is under
// way has reached it (its object's active flag is updated only when the walk gets there).
bool WillStayLive(const Component& c) {
    if (!c.enabled()) return false;
    // The walk starts at the component's own object and goes up to the root, because one inactive,
    // dying or template ancestor is enough to end the component.
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.activeSelf() || o.isDestroyPending() || o.isTemplate()) return false;
    }
    return true;
}

// Any value other than Kinematic and Static, even one outside the enum, becomes a dynamic body.
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Collects a collider's pieces as Box2D shapes, in metres.
class ShapeCollector : public ShapeSink {
  public:
    // Holds both shapes by value, with `type` telling which one is filled in. The reference from
    // shape() points into the piece, so it must not be kept while `pieces` can still grow.
    struct Piece {
        b2Shape::Type type;
        b2CircleShape circle;
        b2PolygonShape polygon;
        const b2Shape& shape() const {
            return type == b2Shape::e_circle ? static_cast<const b2Shape&>(circle) : polygon;
        }
    };
    std::vector<Piece> pieces;

    void AddCircle(Vec2 center, float radius) override {
        float r = radius * kToMeters;
        // Written as a negated >= because a NaN radius fails every comparison, so one test drops
        // both cases.
        if (!(r >= 0.5f * b2_linearSlop)) return;  // too small to simulate (or NaN)
        Piece& p = pieces.emplace_back();
        p.type = b2Shape::e_circle;
        p.circle.m_p = ToB2(center);
        p.circle.m_radius = r;
    }

    // Points closer than the slop to the last kept one are merged, and so is a closing point that
    // repeats the first. What remains needs three corners and a real area to become a piece;
    // otherwise nothing is added.
    void AddPolygon(const Vec2* points, int count) override {
        // Box2D would replace a degenerate polygon by a 1 m box: drop it here instead.
        b2Vec2 pts[b2_maxPolygonVertices];
        int n = 0;
        for (int i = 0; i < count && n < b2_maxPolygonVertices; ++i) {
            b2Vec2 q = ToB2(points[i]);
            if (n > 0 && b2DistanceSquared(q, pts[n - 1]) < b2_linearSlop * b2_linearSlop) continue;
            pts[n++] = q;
        }
        while (n > 1 && b2DistanceSquared(pts[0], pts[n - 1]) < b2_linearSlop * b2_linearSlop) --n;
        if (n < 3) return;
        float area = 0;
        // The shoelace sum is twice the signed area, and the modulo closes the ring. A square of 1
        // m sides gives 2 or -2 depending on its winding, which the next test halves to 1.
        for (int i = 0; i < n; ++i) area += b2Cross(pts[i], pts[(i + 1) % n]);
        // The sign is ignored because Set builds the hull in its own order, so either winding is
        // accepted. The negated form also rejects a NaN area.
        if (!(std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop)) return;
        Piece& p = pieces.emplace_back();
        p.type = b2Shape::e_polygon;
        p.polygon.Set(pts, n);
    }
};

}  // namespace

// --- WorldImpl: bodies and colliders ----------------------------------------------------------

WorldImpl::WorldImpl(const PhysicsWorldDef& d) : def(d), world(ToB2(d.gravity)) {
    // Box2D keeps these as raw pointers; they stay valid because the world is a member of this
    // object.
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef gd;
    // A default body definition is static, unrotated and at the origin, so the ground's local
    // space equals world space. TryCreateJoint relies on that when it pins a joint to a world
    // point.
    ground = world.CreateBody(&gd);
    // Every layer starts out colliding with all 32 layers.
    matrix.fill(0xffffffffu);
}

WorldImpl::~WorldImpl() {
    // The world goes first (a test's own world, or a host shutting down): leave no component
    // pointing into it.
    for (Rigidbody2D* rb : bodies) {
        // The transform reports its changes into movedBodies_, which dies with this object, so the
        // watch has to end here.
        rb->transform().Unwatch(movedBodies_, *rb);
        rb->body_ = nullptr;
        rb->world_ = nullptr;
        rb->colliders_.clear();
    }
    for (Collider2D* c : colliders) {
        c->transform().Unwatch(movedColliders_, *c);
        c->body_ = nullptr;
        c->rigidbody_ = nullptr;
        c->fixtures_.clear();
        c->registered_ = false;
        c->world_ = nullptr;
    }
    // Destroying a whole b2World does not call the destruction listener, so SayGoodbye will not
    // clear these pointers.
    for (HingeJoint2D* j : joints) {
        j->joint_ = nullptr;
        j->world_ = nullptr;
    }
    for (PointEffector2D* e : effectors) e->world_ = nullptr;
}

// Builds the Box2D body from the definition and the current transform, takes over the colliders
// that now have this body as their nearest, sets the mass, applies what was pending and then
// retries the joints. A second call for the same component does nothing.
void WorldImpl::AddBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    const Rigidbody2DDef& d = rb.def_;
    Transform& t = rb.transform();
    b2BodyDef bd;
    bd.type = ToB2(d.bodyType);
    bd.position = ToB2(t.position().xy());
    bd.angle = t.rotation() * kDeg2Rad;
    bd.linearVelocity = ToB2(d.velocity);
    bd.angularVelocity = d.angularVelocity * kDeg2Rad;
    bd.linearDamping = d.drag;
    bd.angularDamping = d.angularDrag;
    bd.gravityScale = d.gravityScale;
    bd.fixedRotation = d.freezeRotation;
    bd.enabled = d.simulated;
    // Box2D holds the component's bare address, so the component must not move or die before
    // RemoveBody.
    bd.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.world_ = this;
    // body_ has to be set before the collider loop below: NearestBody skips a Rigidbody2D without
    // a body, so no collider would find this one.
    rb.body_ = world.CreateBody(&bd);
    rb.syncedVersion_ = t.version();
    Enlist(bodies, rb);
    t.Watch(movedBodies_, rb);
    // Colliders below that were static (or on a farther body) now belong to this body.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
        if (c->registered_ && c->rigidbody_ != &rb && NearestBody(*c) == &rb) {
            // Detaching comes first because AttachCollider returns at once while the collider
            // still has a body.
            DetachCollider(*c);
            AttachCollider(*c);
        }
    // Attaching a collider applies the mass too, but a body that took over none still needs it. It
    // must precede the impulses, whose effect Box2D scales by the inverse mass.
    ApplyMass(rb);
    b2Body* b = rb.body_;
    if (b->GetType() == b2_dynamicBody) {
        if (rb.pendingImpulse_.sqrMagnitude() > 0)
            b->ApplyLinearImpulseToCenter(ToB2(rb.pendingImpulse_), true);
        if (rb.pendingForce_.sqrMagnitude() > 0) b->ApplyForceToCenter(ToB2(rb.pendingForce_), true);
        // Torque and angular impulse contain a length squared, so they are scaled by kToMeters
        // twice, where the linear values are scaled once.
        if (rb.pendingAngularImpulse_ != 0)
            b->ApplyAngularImpulse(rb.pendingAngularImpulse_ * kToMeters * kToMeters, true);
        if (rb.pendingTorque_ != 0) b->ApplyTorque(rb.pendingTorque_ * kToMeters * kToMeters, true);
    }
    // Cleared for every body type: a kinematic or static body drops its pending values, and a
    // dynamic one will not apply them again after being removed and added.
    rb.pendingForce_ = rb.pendingImpulse_ = {};
    rb.pendingTorque_ = rb.pendingAngularImpulse_ = 0;
    // A joint may have been waiting for this body at either end. Joints that already exist return
    // at once.
    for (HingeJoint2D* j : joints) TryCreateJoint(*j);
}

void WorldImpl::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    std::vector<Collider2D*> attached;
    // The list is taken out whole, so it survives the body and can be walked again at the end,
    // when its colliders are put on other bodies.
    attached.swap(rb.colliders_);
    // The body takes its fixtures (and joints, through SayGoodbye) with it.
    for (Collider2D* c : attached) {
        // Unindexing reads each fixture's filter, so it must happen before DestroyBody frees the
        // fixtures.
        UnindexFixtures(*c);
        c->fixtures_.clear();
        c->body_ = nullptr;
        c->rigidbody_ = nullptr;
    }
    world.DestroyBody(rb.body_);
    // Cleared before the colliders are attached again; NearestBody would otherwise hand them this
    // destroyed body.
    rb.body_ = nullptr;
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    rb.transform().Unwatch(movedBodies_, rb);
    Unlist(bodies, rb);
    // Colliders that stay live fall back to a body farther up, or become static; any other
    // that is still listed gets one at the next sync.
    for (Collider2D* c : attached)
        if (c->registered_ && WillStayLive(*c))
            AttachCollider(*c);
        else if (c->registered_)
            unattached_.push_back(c);
}

// Registers the collider and gives it a body at once, either the nearest one above it or a static
// one of its own. A collider that is already registered is left alone.
void WorldImpl::AddCollider(Collider2D& c) {
    if (c.registered_) return;
    c.world_ = this;
    c.registered_ = true;
    Enlist(colliders, c);
    c.transform().Watch(movedColliders_, c);
    AttachCollider(c);
}

void WorldImpl::RemoveCollider(Collider2D& c) {
    if (!c.registered_) return;
    DetachCollider(c);
    c.transform().Unwatch(movedColliders_, c);
    // RemoveBody may have left the collider waiting for a body, and the sync must not find a
    // pointer to one that has been removed.
    std::erase(unattached_, &c);
    Unlist(colliders, c);
    c.registered_ = false;
}

// The collider's own object is looked at first, then its ancestors. A Rigidbody2D that has no
// Box2D body at the moment is passed over in favour of one farther up; null means the collider is
// to be static.
Rigidbody2D* WorldImpl::NearestBody(const Collider2D& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>(); rb && rb->body_) return rb;
    return nullptr;
}

// Callers that want to move a collider to another body must call DetachCollider first, since an
// existing body_ makes this return.
void WorldImpl::AttachCollider(Collider2D& c) {
    if (c.body_) return;
    if (Rigidbody2D* rb = NearestBody(c)) {
        c.rigidbody_ = rb;
        c.body_ = rb->body_;
        c.ownsBody_ = false;
        rb->colliders_.push_back(&c);
    } else {
        Transform& t = c.transform();
        // With no body above it, the collider gets a static one standing at its own pose, so
        // position and rotation live in the body and only the scale goes into the shape. ownsBody_
        // tells DetachCollider to destroy it.
        b2BodyDef bd;
        bd.type = b2_staticBody;
        bd.position = ToB2(t.position().xy());
        bd.angle = t.rotation() * kDeg2Rad;
        c.body_ = world.CreateBody(&bd);
        c.ownsBody_ = true;
    }
    c.syncedVersion_ = c.transform().version();
    RebuildFixtures(c, false);
}

void WorldImpl::DetachCollider(Collider2D& c) {
    if (!c.body_) return;
    DestroyFixtures(c);
    if (c.ownsBody_) {
        world.DestroyBody(c.body_);
    } else if (Rigidbody2D* rb = c.rigidbody_) {
        std::erase(rb->colliders_, &c);
        // Box2D's mass data must be worked out again from the fixtures that remain, while the body
        // keeps its defined mass.
        ApplyMass(*rb);
    }
    c.body_ = nullptr;
    c.rigidbody_ = nullptr;
    c.ownsBody_ = false;
}

// --- Shapes and mass ----------------------------------------------------------------------------

Affine2 WorldImpl::ToBodySpace(const Collider2D& c) const {
    const Transform& t = c.transform();
    // Here the body stands exactly where the collider's transform does, so only the scale is left
    // to apply.
    if (!c.rigidbody_ || &c.rigidbody_->transform() == &t) {
        Vec3 s = t.lossyScale();
        return Affine2::TRS({0, 0}, 0, {s.x, s.y});
    }
    const Transform& bt = c.rigidbody_->transform();
    // The body's pose is taken without scale, because Box2D bodies have none; its scale reaches
    // the shape through localToWorld. With the body at (10, 0), unrotated and scaled by 2, a child
    // at local (3, 0) is at world (16, 0) and so at (6, 0) in body space.
    Affine2 body = Affine2::TRS(bt.position().xy(), bt.rotation(), {1, 1});
    return body.Inverse() * t.localToWorld();
}

void WorldImpl::DestroyFixtures(Collider2D& c) {
    // Has to come first, while the fixtures can still be asked for their layer.
    UnindexFixtures(c);
    if (c.body_)
        for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    c.fixtures_.clear();
}

// Builds the collider's pieces in body space, then either writes them into the existing fixtures
// or replaces those. Only replacement picks up a changed material, trigger flag or layer, so such
// changes need reshapeOnly false.
void WorldImpl::RebuildFixtures(Collider2D& c, bool reshapeOnly) {
    if (!c.body_) return;
    c.toBody_ = ToBodySpace(c);
    ShapeCollector shapes;
    c.BuildShape(c.toBody_, shapes);
    // Updating in place needs the same number of pieces with the same types in the same order; a
    // piece dropped as too small, for example, forces a full rebuild.
    bool inPlace = reshapeOnly && !c.fixtures_.empty() && shapes.pieces.size() == c.fixtures_.size();
    for (size_t i = 0; inPlace && i < c.fixtures_.size(); ++i)
        inPlace = c.fixtures_[i]->GetType() == shapes.pieces[i].type;
    if (inPlace) {
        // A resize keeps the fixtures, so a growing ball resting on the floor does not touch it
        // anew; SetTransform to the same pose moves the broad-phase boxes to the new sizes.
        for (size_t i = 0; i < c.fixtures_.size(); ++i) {
            b2Shape* s = c.fixtures_[i]->GetShape();
            if (s->GetType() == b2Shape::e_circle)
                *static_cast<b2CircleShape*>(s) = shapes.pieces[i].circle;
            else
                *static_cast<b2PolygonShape*>(s) = shapes.pieces[i].polygon;
        }
        c.body_->SetTransform(c.body_->GetPosition(), c.body_->GetAngle());
    } else {
        DestroyFixtures(c);
        b2FixtureDef d;
        d.friction = c.material_.friction;
        d.restitution = c.material_.bounciness;
        d.isSensor = c.isTrigger_;
        // Unit density gives the shape of the inertia; ApplyMass scales it to the body's mass.
        // Triggers weigh nothing, so a wide sensing area does not slow a ball's spin.
        d.density = c.isTrigger_ ? 0.0f : 1.0f;
        d.filter = FilterFor(c.gameObject().layer());
        // This pointer is how contacts and queries get from a fixture back to its collider.
        d.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        for (const ShapeCollector::Piece& p : shapes.pieces) {
            // Box2D clones the shape in CreateFixture, so pointing into the local pieces is
            // enough.
            d.shape = &p.shape();
            c.fixtures_.push_back(c.body_->CreateFixture(&d));
        }
        IndexFixtures(c, indexedLayers);
    }
    // Both branches change the area the inertia is derived from, so the mass is applied after
    // either.
    if (c.rigidbody_) ApplyMass(*c.rigidbody_);
}

void WorldImpl::RefilterFixtures(Collider2D& c) {
    // Runs before the filter changes, because the fixture's old category bit is what finds the
    // list it is in.
    UnindexFixtures(c);
    for (b2Fixture* f : c.fixtures_) f->SetFilterData(FilterFor(c.gameObject().layer()));
    IndexFixtures(c, indexedLayers);
}

b2Filter WorldImpl::FilterFor(int layer) const {
    // Masking keeps the shift and the array index in range: layer 3 gives category bit 8 and row 3
    // of the matrix, and 35 would give the same.
    const auto l = static_cast<unsigned>(layer) & 31u;  // the layer's owner reports one out of range
    b2Filter f;
    f.categoryBits = 1u << l;
    f.maskBits = matrix[l];
    return f;
}

void WorldImpl::IndexFixtures(const Collider2D& c, uint32_t layers) {
    for (b2Fixture* f : c.fixtures_) {
        unsigned layer = LayerOf(*f);
        if (layers >> layer & 1u) layerFixtures[layer].push_back(f);
    }
}

// Order in the lists does not matter, so a fixture is removed by moving the last one into its
// place. One that is not listed is skipped.
void WorldImpl::UnindexFixtures(const Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) {
        unsigned layer = LayerOf(*f);
        if (!(indexedLayers >> layer & 1u)) continue;
        auto& list = layerFixtures[layer];
        auto it = std::find(list.begin(), list.end(), f);
        if (it == list.end()) continue;
        *it = list.back();
        list.pop_back();
    }
}

// Replaces the mass derived from area by the defined one, keeping the centre and the shape of the
// inertia. Other body types are left alone.
void WorldImpl::ApplyMass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData unit;
    b->GetMassData(&unit);  // inertia about the body origin, for unit density
    // The floor keeps the mass positive; Box2D would turn a mass of zero or less into 1 kg.
    float m = std::max(rb.def_.mass, 1e-4f);
    float cc = b2Dot(unit.center, unit.center);
    // The inertia is moved to the centre of mass, scaled to the wanted mass, then moved back to
    // the origin below. With unit mass 2, inertia 3, centre (1, 0) and m = 4: (3 - 2) * 2 = 2, and
    // 2 + 4 = 6 is set.
    float centralI = unit.mass > 0 ? (unit.I - unit.mass * cc) * (m / unit.mass) : 0.0f;
    b2MassData md;
    md.mass = m;
    md.center = unit.center;
    // Without colliders that weigh anything the inertia is 0, and Box2D then lets no torque turn
    // the body.
    md.I = centralI > 0 ? centralI + m * cc : 0.0f;
    b->SetMassData(&md);
}

// --- Joints -------------------------------------------------------------------------------------

namespace {
// A world point in the local space of a body standing where `t` stands, in metres.
b2Vec2 BodyLocal(const Transform* t, Vec2 world) {
    // A null transform stands for the ground body, whose local space is world space.
    if (!t) return ToB2(world);
    Affine2 pose = Affine2::TRS(t->position().xy(), t->rotation(), {1, 1});
    return ToB2(pose.Inverse().Apply(world));
}
}  // namespace

// The joint is listed even if it cannot be created yet; AddBody tries again whenever a body
// appears.
void WorldImpl::AddJoint(HingeJoint2D& j) {
    if (Listed(joints, j)) return;
    j.world_ = this;
    Enlist(joints, j);
    TryCreateJoint(j);
}

void WorldImpl::RemoveJoint(HingeJoint2D& j) {
    if (!Listed(joints, j)) return;
    DestroyJoint(j);
    Unlist(joints, j);
    j.world_ = nullptr;
}

// Creates the joint only once both ends are ready, and otherwise returns quietly so that a later
// call can succeed.
void WorldImpl::TryCreateJoint(HingeJoint2D& j) {
    if (j.joint_) return;
    Rigidbody2D* rb = j.gameObject().GetComponent<Rigidbody2D>();
    if (!rb || !rb->body_) return;
    Rigidbody2D* other = j.connectedBody_.get();
    // A reference that was set but no longer resolves means the connected object is gone; this
    // must not be taken for a joint pinned to the world.
    if (j.connectedBody_.raw() && (!other || !other->body_ || other == rb)) return;
    Transform* otherT = other ? &other->transform() : nullptr;
    Vec2 anchorWorld = j.transform().TransformPoint(j.anchor_).xy();
    // The connected anchor is placed where our own anchor is now, in the other object's local
    // space, or in world space when there is none.
    if (j.autoConfigure_)
        j.connectedAnchor_ = otherT ? otherT->InverseTransformPoint(anchorWorld).xy() : anchorWorld;
    Vec2 connectedWorld = otherT ? otherT->TransformPoint(j.connectedAnchor_).xy() : j.connectedAnchor_;
    // Body B is ours, so the motor's speed is our angular velocity relative to the other end.
    b2RevoluteJointDef d;
    d.bodyA = other ? other->body_ : ground;
    d.bodyB = rb->body_;
    d.localAnchorA = BodyLocal(otherT, connectedWorld);
    d.localAnchorB = BodyLocal(&rb->transform(), anchorWorld);
    // The present relative angle becomes the joint's zero. With ours at 30 degrees and the other
    // at 10 the reference is 20, so limits of 0 to 45 let ours turn from 30 to 75 while the other
    // holds still.
    d.referenceAngle = (rb->transform().rotation() - (otherT ? otherT->rotation() : 0.0f)) * kDeg2Rad;
    d.enableMotor = j.useMotor_;
    d.motorSpeed = j.motor_.motorSpeed * kDeg2Rad;
    d.maxMotorTorque = j.motor_.maxMotorTorque * kToMeters * kToMeters;
    d.enableLimit = j.useLimits_;
    d.lowerAngle = j.limits_.min * kDeg2Rad;
    // Keeps the upper limit from falling below the lower one: limits of 30 and 10 become 30 and
    // 30.
    d.upperAngle = std::max(j.limits_.min, j.limits_.max) * kDeg2Rad;
    d.collideConnected = false;
    d.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.joint_ = world.CreateJoint(&d);
}

void WorldImpl::DestroyJoint(HingeJoint2D& j) {
    if (!j.joint_) return;
    world.DestroyJoint(j.joint_);
    // Box2D calls SayGoodbye only for joints that go with a body, so an explicit destroy has to
    // clear the pointer itself.
    j.joint_ = nullptr;
}

// Called when DestroyBody takes a joint with it. The component stays in `joints`, so the joint can
// be made again when a body returns.
void WorldImpl::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
}

}  // namespace platform
