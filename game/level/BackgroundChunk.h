#pragma once
// A 1920 x 640 background tile laid behind the level by the world driver; it removes itself
// once its right edge is a particle interval behind the left edge of the view.

#include "game/level/LevelSizes.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class BackgroundChunk : public platform::ComponentT<BackgroundChunk> {
public:
    static inline platform::Vec2 SIZE = kBackgroundChunkSize;

    void Update() override;
};

}  // namespace game
