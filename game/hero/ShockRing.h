#pragma once
// A ring that spreads from where something happened and fades, then removes itself: a ball's
// death, the pass of the best distance. Its sprite's colour is set by whoever places it.

#include "platform/core/Component.h"

namespace game {

class ShockRing : public platform::ComponentT<ShockRing> {
public:
    // --- Settings ---
    float fromScale = 0.4f;
    float toScale = 2.2f;
    float duration = 0.45f;  // game time

    // --- State ---
    float age = 0;

    void Start() override;
    void Update() override;
};

}  // namespace game
