#include "platform/physics/PhysicsWorld.h"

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

// Sections: helpers · WorldImpl bodies and colliders · shapes and mass · joints · the step ·
// contacts · queries · PhysicsWorld.

namespace platform {

using units::FromB2;
using units::kToMeters;
using units::kToUnits;
using units::ToB2;

namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount;
}

bool SamePose(Vec2 p, float degrees, const b2Body& body) {
    Vec2 bp = FromB2(body.GetPosition());
    float tol = 1e-4f + 1e-6f * std::max(std::fabs(p.x), std::fabs(p.y));
    if (std::fabs(bp.x - p.x) > tol || std::fabs(bp.y - p.y) > tol) return false;
    return std::fabs(body.GetAngle() * kRad2Deg - degrees) <= 1e-3f;
}

bool SameMapping(const Affine2& m, const Affine2& n) {
    auto near = [](float a, float b, float tol) { return std::fabs(a - b) <= tol; };
    float tol = 1e-4f + 1e-6f * std::max(std::fabs(m.tx), std::fabs(m.ty));
    return near(m.a, n.a, 1e-5f) && near(m.b, n.b, 1e-5f) && near(m.c, n.c, 1e-5f) && near(m.d, n.d, 1e-5f) &&
           near(m.tx, n.tx, tol) && near(m.ty, n.ty, tol);
}

// Whether the component will still be live once the deactivation or destruction that is under
// way has reached it (its object's active flag is updated only when the walk gets there).
bool WillStayLive(const Component& c) {
    if (!c.enabled()) return false;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.activeSelf() || o.isDestroyPending() || o.isTemplate()) return false;
    }
    return true;
}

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
        if (!(r >= 0.5f * b2_linearSlop)) return;  // too small to simulate (or NaN)
        Piece& p = pieces.emplace_back();
        p.type = b2Shape::e_circle;
        p.circle.m_p = ToB2(center);
        p.circle.m_radius = r;
    }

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
        for (int i = 0; i < n; ++i) area += b2Cross(pts[i], pts[(i + 1) % n]);
        if (!(std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop)) return;
        Piece& p = pieces.emplace_back();
        p.type = b2Shape::e_polygon;
        p.polygon.Set(pts, n);
    }
};

}  // namespace

// --- WorldImpl: bodies and colliders ----------------------------------------------------------

WorldImpl::WorldImpl(const PhysicsWorldDef& d) : def(d), world(ToB2(d.gravity)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef gd;
    ground = world.CreateBody(&gd);
    matrix.fill(0xffffffffu);
}

WorldImpl::~WorldImpl() {
    // The world goes first (a test's own world, or a host shutting down): leave no component
    // pointing into it.
    for (Rigidbody2D* rb : bodies) {
        rb->body_ = nullptr;
        rb->world_ = nullptr;
        rb->colliders_.clear();
    }
    for (Collider2D* c : colliders) {
        c->body_ = nullptr;
        c->rigidbody_ = nullptr;
        c->fixtures_.clear();
        c->registered_ = false;
        c->world_ = nullptr;
    }
    for (HingeJoint2D* j : joints) {
        j->joint_ = nullptr;
        j->world_ = nullptr;
    }
    for (PointEffector2D* e : effectors) e->world_ = nullptr;
}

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
    bd.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.world_ = this;
    rb.body_ = world.CreateBody(&bd);
    rb.syncedVersion_ = t.version();
    Enlist(bodies, rb);
    // Colliders below that were static (or on a farther body) now belong to this body.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
        if (c->registered_ && c->rigidbody_ != &rb && NearestBody(*c) == &rb) {
            DetachCollider(*c);
            AttachCollider(*c);
        }
    ApplyMass(rb);
    b2Body* b = rb.body_;
    if (b->GetType() == b2_dynamicBody) {
        if (rb.pendingImpulse_.sqrMagnitude() > 0)
            b->ApplyLinearImpulseToCenter(ToB2(rb.pendingImpulse_), true);
        if (rb.pendingForce_.sqrMagnitude() > 0) b->ApplyForceToCenter(ToB2(rb.pendingForce_), true);
        if (rb.pendingAngularImpulse_ != 0)
            b->ApplyAngularImpulse(rb.pendingAngularImpulse_ * kToMeters * kToMeters, true);
        if (rb.pendingTorque_ != 0) b->ApplyTorque(rb.pendingTorque_ * kToMeters * kToMeters, true);
    }
    rb.pendingForce_ = rb.pendingImpulse_ = {};
    rb.pendingTorque_ = rb.pendingAngularImpulse_ = 0;
    for (HingeJoint2D* j : joints) TryCreateJoint(*j);
}

void WorldImpl::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    std::vector<Collider2D*> attached;
    attached.swap(rb.colliders_);
    // The body takes its fixtures (and joints, through SayGoodbye) with it.
    for (Collider2D* c : attached) {
        UnindexFixtures(*c);
        c->fixtures_.clear();
        c->body_ = nullptr;
        c->rigidbody_ = nullptr;
    }
    world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    Unlist(bodies, rb);
    // Colliders that stay live fall back to a body farther up, or become static.
    for (Collider2D* c : attached)
        if (c->registered_ && WillStayLive(*c)) AttachCollider(*c);
}

void WorldImpl::AddCollider(Collider2D& c) {
    if (c.registered_) return;
    c.world_ = this;
    c.registered_ = true;
    Enlist(colliders, c);
    AttachCollider(c);
}

void WorldImpl::RemoveCollider(Collider2D& c) {
    if (!c.registered_) return;
    DetachCollider(c);
    Unlist(colliders, c);
    c.registered_ = false;
}

Rigidbody2D* WorldImpl::NearestBody(const Collider2D& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>(); rb && rb->body_) return rb;
    return nullptr;
}

void WorldImpl::AttachCollider(Collider2D& c) {
    if (c.body_) return;
    if (Rigidbody2D* rb = NearestBody(c)) {
        c.rigidbody_ = rb;
        c.body_ = rb->body_;
        c.ownsBody_ = false;
        rb->colliders_.push_back(&c);
    } else {
        Transform& t = c.transform();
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
        ApplyMass(*rb);
    }
    c.body_ = nullptr;
    c.rigidbody_ = nullptr;
    c.ownsBody_ = false;
}

// --- Shapes and mass ----------------------------------------------------------------------------

Affine2 WorldImpl::ToBodySpace(const Collider2D& c) const {
    const Transform& t = c.transform();
    if (!c.rigidbody_ || &c.rigidbody_->transform() == &t) {
        Vec3 s = t.lossyScale();
        return Affine2::TRS({0, 0}, 0, {s.x, s.y});
    }
    const Transform& bt = c.rigidbody_->transform();
    Affine2 body = Affine2::TRS(bt.position().xy(), bt.rotation(), {1, 1});
    return body.Inverse() * t.localToWorld();
}

void WorldImpl::DestroyFixtures(Collider2D& c) {
    UnindexFixtures(c);
    if (c.body_)
        for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    c.fixtures_.clear();
}

void WorldImpl::RebuildFixtures(Collider2D& c, bool reshapeOnly) {
    if (!c.body_) return;
    c.toBody_ = ToBodySpace(c);
    ShapeCollector shapes;
    c.BuildShape(c.toBody_, shapes);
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
        d.filter.categoryBits = static_cast<uint16>(c.gameObject().layer());
        d.filter.maskBits = 0xffff;
        d.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        for (const ShapeCollector::Piece& p : shapes.pieces) {
            d.shape = &p.shape();
            c.fixtures_.push_back(c.body_->CreateFixture(&d));
        }
        IndexFixtures(c, indexedLayers);
    }
    if (c.rigidbody_) ApplyMass(*c.rigidbody_);
}

void WorldImpl::RefilterFixtures(Collider2D& c) {
    UnindexFixtures(c);
    for (b2Fixture* f : c.fixtures_) {
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = static_cast<uint16>(c.gameObject().layer());
        f->SetFilterData(filter);
    }
    IndexFixtures(c, indexedLayers);
}

void WorldImpl::IndexFixtures(const Collider2D& c, uint32_t layers) {
    for (b2Fixture* f : c.fixtures_) {
        unsigned layer = f->GetFilterData().categoryBits;
        if (layer < 32 && (layers >> layer & 1u)) layerFixtures[layer].push_back(f);
    }
}

void WorldImpl::UnindexFixtures(const Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) {
        unsigned layer = f->GetFilterData().categoryBits;
        if (layer >= 32 || !(indexedLayers >> layer & 1u)) continue;
        auto& list = layerFixtures[layer];
        auto it = std::find(list.begin(), list.end(), f);
        if (it == list.end()) continue;
        *it = list.back();
        list.pop_back();
    }
}

void WorldImpl::ApplyMass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData unit;
    b->GetMassData(&unit);  // inertia about the body origin, for unit density
    float m = std::max(rb.def_.mass, 1e-4f);
    float cc = b2Dot(unit.center, unit.center);
    float centralI = unit.mass > 0 ? (unit.I - unit.mass * cc) * (m / unit.mass) : 0.0f;
    b2MassData md;
    md.mass = m;
    md.center = unit.center;
    md.I = centralI > 0 ? centralI + m * cc : 0.0f;
    b->SetMassData(&md);
}

// --- Joints -------------------------------------------------------------------------------------

namespace {
// A world point in the local space of a body standing where `t` stands, in metres.
b2Vec2 BodyLocal(const Transform* t, Vec2 world) {
    if (!t) return ToB2(world);
    Affine2 pose = Affine2::TRS(t->position().xy(), t->rotation(), {1, 1});
    return ToB2(pose.Inverse().Apply(world));
}
}  // namespace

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

void WorldImpl::TryCreateJoint(HingeJoint2D& j) {
    if (j.joint_) return;
    Rigidbody2D* rb = j.gameObject().GetComponent<Rigidbody2D>();
    if (!rb || !rb->body_) return;
    Rigidbody2D* other = j.connectedBody_.get();
    if (j.connectedBody_.raw() && (!other || !other->body_ || other == rb)) return;
    Transform* otherT = other ? &other->transform() : nullptr;
    Vec2 anchorWorld = j.transform().TransformPoint(j.anchor_).xy();
    if (j.autoConfigure_)
        j.connectedAnchor_ = otherT ? otherT->InverseTransformPoint(anchorWorld).xy() : anchorWorld;
    Vec2 connectedWorld = otherT ? otherT->TransformPoint(j.connectedAnchor_).xy() : j.connectedAnchor_;
    // Body B is ours, so the motor's speed is our angular velocity relative to the other end.
    b2RevoluteJointDef d;
    d.bodyA = other ? other->body_ : ground;
    d.bodyB = rb->body_;
    d.localAnchorA = BodyLocal(otherT, connectedWorld);
    d.localAnchorB = BodyLocal(&rb->transform(), anchorWorld);
    d.referenceAngle = (rb->transform().rotation() - (otherT ? otherT->rotation() : 0.0f)) * kDeg2Rad;
    d.enableMotor = j.useMotor_;
    d.motorSpeed = j.motor_.motorSpeed * kDeg2Rad;
    d.maxMotorTorque = j.motor_.maxMotorTorque * kToMeters * kToMeters;
    d.enableLimit = j.useLimits_;
    d.lowerAngle = j.limits_.min * kDeg2Rad;
    d.upperAngle = std::max(j.limits_.min, j.limits_.max) * kDeg2Rad;
    d.collideConnected = false;
    d.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.joint_ = world.CreateJoint(&d);
}

void WorldImpl::DestroyJoint(HingeJoint2D& j) {
    if (!j.joint_) return;
    world.DestroyJoint(j.joint_);
    j.joint_ = nullptr;
}

void WorldImpl::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
}

// --- The step -----------------------------------------------------------------------------------

void WorldImpl::SyncTransforms() {
    if (Transform::changeCount() == syncedChanges_) return;
    for (Rigidbody2D* rb : bodies) {
        b2Body* b = rb->body_;
        Transform& t = rb->transform();
        uint64_t v = t.version();
        if (v == rb->syncedVersion_) continue;
        rb->syncedVersion_ = v;
        Vec2 p = t.position().xy();
        float r = t.rotation();
        if (!SamePose(p, r, *b)) {
            b->SetTransform(ToB2(p), r * kDeg2Rad);
            b->SetAwake(true);
        }
    }
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider2D& c = *colliders[i];
        if (!c.body_) {
            AttachCollider(c);
            continue;
        }
        Transform& t = c.transform();
        uint64_t v = t.version();
        if (v == c.syncedVersion_) continue;
        c.syncedVersion_ = v;
        if (NearestBody(c) != c.rigidbody_) {  // moved under another body, or out from one
            DetachCollider(c);
            AttachCollider(c);
            continue;
        }
        if (c.ownsBody_) {
            Vec2 p = t.position().xy();
            float r = t.rotation();
            if (!SamePose(p, r, *c.body_)) c.body_->SetTransform(ToB2(p), r * kDeg2Rad);
        }
        if (!SameMapping(ToBodySpace(c), c.toBody_)) RebuildFixtures(c, true);
    }
    syncedChanges_ = Transform::changeCount();
}

void WorldImpl::ApplyMoves(float dt) {
    for (Rigidbody2D* rb : bodies) {
        if (!rb->hasMovePosition_ && !rb->hasMoveRotation_) continue;
        b2Body* b = rb->body_;
        rb->velocityBeforeMove_ = FromB2(b->GetLinearVelocity());
        rb->angularBeforeMove_ = b->GetAngularVelocity();
        if (rb->hasMovePosition_)
            b->SetLinearVelocity(ToB2((rb->movePosition_ - FromB2(b->GetPosition())) / dt));
        if (rb->hasMoveRotation_) b->SetAngularVelocity((rb->moveRotation_ * kDeg2Rad - b->GetAngle()) / dt);
        b->SetAwake(true);
    }
}

void WorldImpl::EndMoves() {
    for (Rigidbody2D* rb : bodies) {
        if (!rb->hasMovePosition_ && !rb->hasMoveRotation_) continue;
        b2Body* b = rb->body_;
        if (rb->hasMovePosition_) b->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
        if (rb->hasMoveRotation_) b->SetAngularVelocity(rb->angularBeforeMove_);
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    }
}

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
            if (len < 1e-6f) continue;
            float scaled = std::max(len * kToUnits * e->distanceScale, 1.0f);
            float magnitude = e->forceMagnitude;
            if (e->forceMode == EffectorForceMode2D::InverseLinear) magnitude /= scaled;
            if (e->forceMode == EffectorForceMode2D::InverseSquared) magnitude /= scaled * scaled;
            b->ApplyForceToCenter((magnitude * kToMeters / len) * d, true);
        }
    }
}

void WorldImpl::Step(float dt) {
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
        t.SetPosition({p.x, p.y, t.position().z});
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
    if (movedChildren)
        for (Rigidbody2D* rb : bodies)
            if (rb->transform().version() != rb->syncedVersion_) return;
    syncedChanges_ = Transform::changeCount();
}

// --- Contacts -----------------------------------------------------------------------------------

bool WorldImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    unsigned la = a->GetFilterData().categoryBits, lb = b->GetFilterData().categoryBits;
    return ((matrix[la] >> lb) & 1u) != 0;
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

// --- Queries ------------------------------------------------------------------------------------

bool WorldImpl::Accepts(const b2Fixture& f, int layerMask, bool triggers) const {
    unsigned layer = f.GetFilterData().categoryBits;
    if (((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0) return false;
    return triggers || !f.IsSensor();
}

bool WorldImpl::OverlapIndexed(const b2CircleShape& circle, const b2Transform& xf, int layerMask, bool triggers,
                               Collider2D*& found) const {
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    // Shapes closer than b2TestOverlap's tolerance count as overlapping: widen the box by more.
    const b2Vec2 slack(0.01f, 0.01f);
    box.lowerBound -= slack;
    box.upperBound += slack;
    b2Fixture* first = nullptr;
    for (uint32_t bits = indexedLayers & static_cast<uint32_t>(layerMask); bits; bits &= bits - 1) {
        for (b2Fixture* f : layerFixtures[static_cast<size_t>(__builtin_ctz(bits))]) {
            const b2Body* body = f->GetBody();
            // A disabled body has left the broad phase: the query would not see it.
            if (!body->IsEnabled() || !b2TestOverlap(box, f->GetAABB(0))) continue;
            if (!Accepts(*f, layerMask, triggers)) continue;
            if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, body->GetTransform())) continue;
            if (first) return false;
            first = f;
        }
    }
    found = first ? reinterpret_cast<Collider2D*>(first->GetUserData().pointer) : nullptr;
    return true;
}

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

bool WorldImpl::HitsTriggers(QueryTriggers t) const {
    return t == QueryTriggers::UseGlobal ? def.queriesHitTriggers : t == QueryTriggers::Include;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 point, float radius, int layerMask, QueryTriggers triggers) {
    if (radius <= 0) return OverlapPoint(point, layerMask, triggers);
    if (impl_->def.autoSyncTransforms) impl_->SyncTransforms();
    b2CircleShape s;
    s.m_radius = radius * kToMeters;
    b2Transform xf(ToB2(point), b2Rot(0));
    Collider2D* found = nullptr;
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    if (mask && (mask & ~impl_->indexedLayers) == 0 &&
        impl_->OverlapIndexed(s, xf, layerMask, impl_->HitsTriggers(triggers), found))
        return found;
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
    s.m_radius = std::max(radius * kToMeters, 1e-6f);
    b2Transform xf(ToB2(point), b2Rot(0));
    impl_->ForEachOverlap(s, xf, layerMask, impl_->HitsTriggers(triggers), [&](b2Fixture* f) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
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
    box.lowerBound = q.p;
    box.upperBound = q.p;
    impl_->world.QueryAABB(&q, box);
    return q.found;
}

RaycastHit2D PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                      int layerMask, QueryTriggers triggers) {
    RaycastHit2D hit;
    Vec2 dir = direction.normalized();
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
    box.lowerBound = b2Min(start, start + travel) - b2Vec2(s.m_radius, s.m_radius);
    box.upperBound = b2Max(start, start + travel) + b2Vec2(s.m_radius, s.m_radius);
    struct Query : b2QueryCallback {
        WorldImpl* self;
        const b2CircleShape* circle;
        b2Transform from;
        b2Vec2 travel;
        int mask;
        bool triggers;
        float best = 2;
        b2Fixture* bestFixture = nullptr;
        b2Vec2 bestNormal;
        bool ReportFixture(b2Fixture* f) override {
            if (!self->Accepts(*f, mask, triggers)) return true;
            const b2Transform& xf = f->GetBody()->GetTransform();
            if (b2TestOverlap(circle, 0, f->GetShape(), 0, from, xf)) {
                if (best > 0) {
                    best = 0;
                    bestFixture = f;
                }
                return true;
            }
            b2ShapeCastInput in;
            in.proxyA.Set(f->GetShape(), 0);
            in.transformA = xf;
            in.proxyB.Set(circle, 0);
            in.transformB = from;
            in.translationB = travel;
            b2ShapeCastOutput out;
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
    impl_->world.QueryAABB(&q, box);
    if (!q.bestFixture) return hit;
    auto* c = reinterpret_cast<Collider2D*>(q.bestFixture->GetUserData().pointer);
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.fraction = q.best;
    hit.distance = q.best * distance;
    hit.centroid = origin + dir * hit.distance;
    // The circle's own edge in the direction of the surface; Box2D's point lies on the skin
    // it keeps around polygons.
    hit.normal = q.best > 0 ? Vec2{q.bestNormal.x, q.bestNormal.y}.normalized() : -dir;
    hit.point = q.best > 0 ? hit.centroid - hit.normal * radius : origin;
    return hit;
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
