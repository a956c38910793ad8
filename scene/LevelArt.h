#pragma once
// The pictures the level and hero templates use, made once per process.

#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Sprite;
}

namespace scene {

struct LevelArt {
    std::shared_ptr<platform::Sprite> block, spike, spikeRare, propSmall, propLarge, goal, backdrop;
    std::vector<std::shared_ptr<platform::Sprite>> ticleSkins, backgroundShapes;
    std::vector<platform::Color> backdropColors, shapeColors;
    std::shared_ptr<platform::Sprite> ball, shield;
    platform::Color trailColor{1, 1, 1, 0.6f};
    platform::Color bloodColor{0.95f, 0.2f, 0.3f, 1};
};

const LevelArt& Art();

}  // namespace scene
