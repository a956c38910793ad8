#pragma once
// The pictures and colours the level and hero templates use, taken from the game's art.

#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Sprite;
}

namespace scene {

struct LevelArt {
    std::shared_ptr<platform::Sprite> block, floorSpike, floorSpikeRare, ceilingSpike, ceilingSpikeRare;
    std::shared_ptr<platform::Sprite> propSmall, propLarge, goal, backdrop, backdropFringe, ball, shield, glow;
    std::vector<std::shared_ptr<platform::Sprite>> ticleSkins, backgroundShapes;
    std::vector<platform::Color> backdropColors, shapeColors;
    platform::Color trailColor{1, 1, 1, 0.55f};
    platform::Color bloodColor{0.95f, 0.25f, 0.35f, 1};
    platform::Color shieldColor{0.5f, 0.9f, 1.0f, 1};
};

LevelArt LevelLook();

}  // namespace scene
