/*
 * Holds a hinge's settings and passes them on to its Box2D joint. Anchor and body changes re-make
 * the joint through Rebuild, while motor and limit changes are applied to the live joint in place,
 * or only stored while there is none. Angles are degrees here and radians in Box2D.
 */
#include "platform/physics/HingeJoint2D.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WorldImpl.h"

namespace platform {

namespace {
// The cast is unchecked, so joint_ must only ever hold a revolute joint.
b2RevoluteJoint* Revolute(b2Joint* j) {
    return static_cast<b2RevoluteJoint*>(j);
}
}  // namespace

HingeJoint2D::HingeJoint2D(const HingeJoint2D& o)
    : ComponentT(o),
      anchor_(o.anchor_),
      connectedAnchor_(o.connectedAnchor_),
      autoConfigure_(o.autoConfigure_),
      connectedBody_(o.connectedBody_),
      useMotor_(o.useMotor_),
      motor_(o.motor_),
      useLimits_(o.useLimits_),
      limits_(o.limits_) {}

HingeJoint2D::~HingeJoint2D() {
    if (world_) world_->RemoveJoint(*this);
}

void HingeJoint2D::OnEnable() {
    world_ = &PhysicsWorld::Of(gameObject().scene().host()).impl();
    world_->AddJoint(*this);
}

void HingeJoint2D::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

void HingeJoint2D::Rebuild() {
    if (!world_) return;
    // Box2D fixes a revolute joint's anchors and bodies when it is made, so the old joint has to
    // go before a new one is tried.
    world_->DestroyJoint(*this);
    world_->TryCreateJoint(*this);
}

void HingeJoint2D::SetAnchor(Vec2 local) {
    anchor_ = local;
    Rebuild();
}

void HingeJoint2D::SetConnectedAnchor(Vec2 point) {
    connectedAnchor_ = point;
    // Left on, this would have the point worked out from the anchor again, losing the one given
    // here.
    autoConfigure_ = false;
    Rebuild();
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_.Reset(body);
    Rebuild();
}

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    if (joint_) Revolute(joint_)->EnableMotor(on);
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
    motor_ = motor;
    if (!joint_) return;
    Revolute(joint_)->SetMotorSpeed(motor.motorSpeed * kDeg2Rad);
    // Torque contains length squared, so the length factor is applied twice.
    Revolute(joint_)->SetMaxMotorTorque(motor.maxMotorTorque * units::kToMeters * units::kToMeters);
}

void HingeJoint2D::SetUseLimits(bool on) {
    useLimits_ = on;
    if (joint_) Revolute(joint_)->EnableLimit(on);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    limits_ = limits;
    // Box2D requires lower <= upper. A min of 30 with a max of 10 locks the joint at 30 degrees,
    // while limits_ keeps the values as given.
    if (joint_)
        Revolute(joint_)->SetLimits(limits.min * kDeg2Rad, std::max(limits.min, limits.max) * kDeg2Rad);
}

float HingeJoint2D::jointAngle() const {
    return joint_ ? Revolute(joint_)->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    return joint_ ? Revolute(joint_)->GetJointSpeed() * kRad2Deg : 0.0f;
}

}  // namespace platform
