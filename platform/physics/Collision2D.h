#pragma once
// What a component learns about a solid contact in OnCollisionEnter2D. The pointers are valid
// for the duration of the call only.

#include "platform/core/Math.h"

namespace platform {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point;   // world position
    Vec2 normal;  // unit, from the other collider towards ours
};

struct Collision2D {
    GameObject* gameObject = nullptr;       // the other collider's object
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // ours
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body, if it has one
    Rigidbody2D* otherRigidbody = nullptr;  // ours, if any
    // The other body's velocity minus ours when the contact began (world units per second).
    Vec2 relativeVelocity;
    int contactCount = 0;
    ContactPoint2D contacts[2];

    const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
};

}  // namespace platform
