#pragma once
// Ices a hazard's pictures while hazards are frozen (the enemy time scale is 0) and gives them
// their own colours back when the freeze ends, so the player sees why everything stopped.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class FrostTint : public platform::ComponentT<FrostTint> {
public:
    // --- Settings ---
    platform::Color ice{0.8f, 0.93f, 1.0f, 1};  // each picture's own colour goes halfway to it

    // --- State ---
    bool tinted = false;
    std::vector<platform::Ref<platform::SpriteRenderer>> sprites;  // this object's and its children's
    std::vector<platform::Color> own;                              // their colours before the frost

    void LateUpdate() override;
    // A pooled or reused hazard comes back unfrozen.
    void OnDisable() override;

private:
    void Apply(bool frozen);
};

}  // namespace game
