#pragma once
// Result of a cast: empty (false) when nothing was hit.

#include "platform/core/Math.h"

namespace platform {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the collider's body, if it has one
    Vec2 point;                        // where the cast shape first touches the collider
    Vec2 normal;                       // the collider's surface normal there
    Vec2 centroid;                     // the cast shape's centre at the moment of the hit
    float distance = 0;                // world units travelled along the direction
    float fraction = 0;                // distance / the cast's distance (0 for zero distance)

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace platform
