#pragma once
// While enabled, pulls every dynamic body overlapping one of the trigger colliders on this
// object towards the object's position, once per step. Only bodies whose overlapping collider
// is on a layer in colliderMask are pulled; the effector's own body is never pulled.
// The effector acts before the step, so its force moves bodies in the same step.

#include "platform/core/Component.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class WorldImpl;

enum class EffectorForceMode2D {
    Constant,       // forceMagnitude whatever the distance
    InverseLinear,  // forceMagnitude / (distance × distanceScale), distance at least 1
    InverseSquared  // forceMagnitude / (distance × distanceScale)², distance at least 1
};

class PointEffector2D : public ComponentT<PointEffector2D> {
  public:
    // Force in mass × world units per second², applied as a continuous force for the step.
    // Positive pulls towards the centre; negative pushes away.
    float forceMagnitude = 0;
    EffectorForceMode2D forceMode = EffectorForceMode2D::Constant;
    float distanceScale = 1;
    int colliderMask = LayerMask::kEverything;

    PointEffector2D() = default;
    PointEffector2D(const PointEffector2D& o)
        : ComponentT(o),
          forceMagnitude(o.forceMagnitude),
          forceMode(o.forceMode),
          distanceScale(o.distanceScale),
          colliderMask(o.colliderMask) {}
    ~PointEffector2D() override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class WorldImpl;
    WorldImpl* world_ = nullptr;
    size_t worldIndex_ = 0;
};

}  // namespace platform
