#pragma once
// A cross pinned where it was placed and spun by the motor of its hinge joint, faster as the
// level rises. While enemies are frozen the motor is off and the cross stands still.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class HingeJoint2D;
class Rigidbody2D;
}  // namespace platform

namespace game {

class Cross : public platform::ComponentT<Cross> {
public:
    platform::Ref<platform::HingeJoint2D> j;
    platform::Ref<platform::Rigidbody2D> body;

    void Start() override;
    void Update() override;
};

}  // namespace game
