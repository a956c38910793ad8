#pragma once
// A free ball under gravity that bounces through the level and pushes heroes about. It hangs
// still while enemies are frozen, starts again from rest, and goes once the view has left it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Rigidbody2D;
}

namespace game {

class TrollBall : public platform::ComponentT<TrollBall> {
public:
    // Nominal size; half its width (20) is the off-screen margin.
    static inline platform::Vec2 SIZE{40, 40};

    platform::Ref<platform::Rigidbody2D> body;
    float gravitity = 1;  // the template's gravity scale, restored after a freeze

    void Start() override;
    void Update() override;
};

}  // namespace game
