#pragma once
// Pictures of the laser turrets and the run's effects, drawn in code at the art's density:
// the single turret's body and barrel, the four-barrelled turret, the bullet, the goal
// marker and the acceleration arrow.

#include <memory>

#include "platform/render/Sprite.h"

namespace scene {

struct LaserArt {
    std::shared_ptr<platform::Sprite> turretBody;    // 56 x 56, a floating drone with a hot eye
    std::shared_ptr<platform::Sprite> turretBarrel;  // 16 x 56, points along +y, pivot near its base
    std::shared_ptr<platform::Sprite> multiTurret;   // 120 x 120, four barrels drawn in
    std::shared_ptr<platform::Sprite> bullet;        // 32 x 16, points along +x
    std::shared_ptr<platform::Sprite> goalMarker;    // 44 x 44, a star
    std::shared_ptr<platform::Sprite> arrow;         // 96 x 64, a double chevron pointing +x
};

// Drawn once per art density (Art::Prepare), then shared.
const LaserArt& LaserLook();

}  // namespace scene
