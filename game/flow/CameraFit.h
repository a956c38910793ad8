#pragma once
// Fixes the visible height of the view at 640 world units, whatever the screen.

#include "platform/core/Host.h"

namespace game {

class CameraFit : public platform::ComponentT<CameraFit> {
public:
    // Design width and height of the view in world units.
    static constexpr platform::Vec2 VISIBLE_SIZE{960, 640};

    void Awake() override;
};

}  // namespace game
