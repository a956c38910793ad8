#pragma once
// A body simulated by the physics world. It moves its object's transform after each step, and
// follows the transform when code moves the object. Colliders on its object and on child objects
// without a body of their own are its shapes.
//
// Settings may be set before the component awakes (the scene builder does); the body is made
// from them when the component is enabled and is kept in step with every later change.
// Units: world units, seconds, degrees; a mass is a plain number (Δv = impulse / mass).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;

namespace platform {

class Collider2D;
class PhysicsWorld;
class WorldImpl;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
// Force: applied during the next step only (Δv = force / mass × step). Impulse: Δv = impulse / mass.
enum class ForceMode2D { Force, Impulse };

struct Rigidbody2DDef {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float drag = 0;             // linear damping, per second
    float angularDrag = 0.05f;  // angular damping, per second
    bool freezeRotation = false;
    bool simulated = true;
    Vec2 velocity;              // initial velocity
    float angularVelocity = 0;  // initial, degrees per second
};

class Rigidbody2D : public ComponentT<Rigidbody2D> {
  public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(const Rigidbody2DDef& def) : def_(def) {}
    // A copy takes the settings; it gets a body of its own when enabled.
    Rigidbody2D(const Rigidbody2D& o) : ComponentT(o), def_(o.def_) {}
    ~Rigidbody2D() override;

    // --- Settings ---
    RigidbodyType2D bodyType() const { return def_.bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return def_.bodyType == RigidbodyType2D::Kinematic; }
    // true: kinematic; false: dynamic.
    void SetIsKinematic(bool kinematic);
    float mass() const { return def_.mass; }
    void SetMass(float mass);
    float gravityScale() const { return def_.gravityScale; }
    // Wakes the body: a body at rest that gets its gravity back must fall.
    void SetGravityScale(float scale);
    float drag() const { return def_.drag; }
    void SetDrag(float drag);
    float angularDrag() const { return def_.angularDrag; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return def_.freezeRotation; }
    void SetFreezeRotation(bool freeze);
    // Off: the body and its colliders leave the simulation (no contacts, not found by queries).
    bool simulated() const { return def_.simulated; }
    void SetSimulated(bool on);

    // --- State ---
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 position() const;   // the body's world position
    float rotation() const;  // degrees
    // Moves the body during the next step (a kinematic body pushes what is in its way), then
    // leaves it with the velocity it had.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    // --- Forces ---
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode = ForceMode2D::Force);
    // Torque in mass × world units² per second²; Δω = torque / inertia.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Rotational inertia about the centre of mass, in mass × world units².
    float inertia() const;
    Vec2 worldCenterOfMass() const;

    // --- Sleep ---
    // Puts the body to rest: it stops and stays until something wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    // --- Hooks ---
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class WorldImpl;

    Rigidbody2DDef def_;  // settings, and the velocity to start with
    // Runtime state, never copied:
    WorldImpl* world_ = nullptr;
    b2Body* body_ = nullptr;              // live while enabled
    std::vector<Collider2D*> colliders_;  // attached colliders, in attach order
    uint64_t syncedVersion_ = 0;          // transform version that matches the body's pose
    size_t worldIndex_ = 0;               // position in the world's body list
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec2 movePosition_;
    float moveRotation_ = 0;
    Vec2 velocityBeforeMove_;  // restored after a MovePosition step
    float angularBeforeMove_ = 0;
    // Forces and impulses added before the body exists, applied when it is made.
    Vec2 pendingForce_, pendingImpulse_;
    float pendingTorque_ = 0, pendingAngularImpulse_ = 0;
};

}  // namespace platform
