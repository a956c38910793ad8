#pragma once
// Surface settings of a collider. Friction mixes as the square root of the product of the two
// surfaces; bounciness takes the larger of the two.

namespace platform {

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;  // 0: no bounce, 1: keeps all its speed
};

}  // namespace platform
