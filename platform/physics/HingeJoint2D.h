#pragma once
// Pins the body on this object to a point (in the world, or on a connected body) about which it
// turns freely, optionally driven by a motor. Needs a Rigidbody2D on the same object.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class b2Joint;

namespace platform {

class Rigidbody2D;
class WorldImpl;

struct JointMotor2D {
    float motorSpeed = 0;          // degrees per second, counter-clockwise
    float maxMotorTorque = 10000;  // mass × world units² per second²
};

struct JointAngleLimits2D {
    float min = 0;  // degrees, relative to the angle at which the joint was made
    float max = 0;
};

class HingeJoint2D : public ComponentT<HingeJoint2D> {
  public:
    HingeJoint2D() = default;
    HingeJoint2D(const HingeJoint2D& o);
    ~HingeJoint2D() override;

    // The pin in this object's local space.
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 local);
    // The other end: a world point when there is no connected body, else a point in the
    // connected body's local space. While autoConfigureConnectedAnchor is on it is worked out
    // from the anchor when the joint is made, so the body stays where it is.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    // Turns autoConfigureConnectedAnchor off and re-pins the joint.
    void SetConnectedAnchor(Vec2 point);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on) { autoConfigure_ = on; }
    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody2D* body);

    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    JointAngleLimits2D limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D limits);

    // Relative angle (degrees) and speed (degrees per second) of the joint; 0 while not made.
    float jointAngle() const;
    float jointSpeed() const;
    bool isConnected() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class WorldImpl;
    void Rebuild();

    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigure_ = true;
    Ref<Rigidbody2D> connectedBody_;
    bool useMotor_ = false;
    JointMotor2D motor_;
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
    // Runtime state, never copied:
    WorldImpl* world_ = nullptr;
    b2Joint* joint_ = nullptr;  // made once both bodies exist; gone with either body
    size_t worldIndex_ = 0;
};

}  // namespace platform
