/*
 * Bridges a component's settings and a Box2D body that exists only while the component is enabled.
 * Without a body, setters store into def_, moves go straight to the transform, and forces pile up
 * in the pending fields; with one, calls also reach or go only to the body. Lengths are converted
 * between world units and metres here, and angles between degrees and radians.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/WorldImpl.h"

namespace platform {

using units::FromB2;
using units::kToMeters;
using units::kToUnits;
using units::ToB2;

Rigidbody2D::~Rigidbody2D() {
    if (world_ && body_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    world_ = &PhysicsWorld::Of(gameObject().scene().host()).impl();
    world_->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (def_.bodyType == type) return;
    def_.bodyType = type;
    if (!body_) return;
    body_->SetType(type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody);
    // SetType makes Box2D recompute the mass from the shapes, so the mass from def_ has to be
    // applied again afterwards.
    world_->ApplyMass(*this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetMass(float mass) {
    def_.mass = mass;
    if (body_) world_->ApplyMass(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (def_.gravityScale == scale) return;
    def_.gravityScale = scale;
    if (!body_) return;
    body_->SetGravityScale(scale);
    body_->SetAwake(true);
}

void Rigidbody2D::SetDrag(float drag) {
    def_.drag = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    def_.angularDrag = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    def_.freezeRotation = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);  // resets the mass from the shapes: set ours again
    world_->ApplyMass(*this);
}

void Rigidbody2D::SetSimulated(bool on) {
    def_.simulated = on;
    if (body_) body_->SetEnabled(on);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : def_.velocity;
}

// With a body, def_.velocity is left alone: it stays the starting velocity, and that is what a
// copy of this component takes, not the current speed.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_)
        body_->SetLinearVelocity(ToB2(v));
    else
        def_.velocity = v;
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : def_.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_)
        body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    else
        def_.angularVelocity = degreesPerSecond;
}

Vec2 Rigidbody2D::position() const {
    if (body_) return FromB2(body_->GetPosition());
    return transform().position().xy();
}

float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() * kRad2Deg;
    return transform().rotation();
}

// With a body this only records the target for the next step, so a second call before that step
// replaces the first. Without one the transform moves at once and keeps its z.
void Rigidbody2D::MovePosition(Vec2 p) {
    if (!body_) {
        transform().SetPosition({p.x, p.y, transform().position().z});
        return;
    }
    hasMovePosition_ = true;
    movePosition_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!body_) {
        transform().SetRotation(degrees);
        return;
    }
    hasMoveRotation_ = true;
    moveRotation_ = degrees;
}

// Only length is converted, not mass: an impulse of 640 on a mass of 2 reaches Box2D as 10, giving
// 5 m/s, which reads back as 320 units per second.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) {
        (mode == ForceMode2D::Force ? pendingForce_ : pendingImpulse_) += force;
        return;
    }
    if (body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter(ToB2(force), true);
    else
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode) {
    // The point of attack is dropped without a body: only the linear part is stored, and no spin
    // comes of it.
    if (!body_) {
        AddForce(force, mode);
        return;
    }
    if (body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Force)
        body_->ApplyForce(ToB2(force), ToB2(position), true);
    else
        body_->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) {
        (mode == ForceMode2D::Force ? pendingTorque_ : pendingAngularImpulse_) += torque;
        return;
    }
    if (body_->GetType() != b2_dynamicBody) return;
    // Torque holds length squared, so it is scaled twice: 4096 in world units becomes 1 for Box2D.
    float t = torque * kToMeters * kToMeters;
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(t, true);
    else
        body_->ApplyAngularImpulse(t, true);
}

float Rigidbody2D::inertia() const {
    if (!body_) return 0;
    b2Vec2 c = body_->GetLocalCenter();
    // Box2D gives the inertia about the body's origin; the parallel axis theorem moves it to the
    // centre of mass. With a mass of 2 and a centre 0.5 m from the origin, 0.5 is subtracted.
    float central = body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
    return central * kToUnits * kToUnits;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    return body_ ? FromB2(body_->GetWorldCenter()) : position();
}

void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// Without a body this is false, so IsAwake() is true for a disabled component.
bool Rigidbody2D::IsSleeping() const {
    return body_ && !body_->IsAwake();
}

}  // namespace platform
