#pragma once
// The block piece: keeps its texture tiled, not stretched, when the chunk generator stretches
// it over several cells.

#include "platform/core/Component.h"

namespace game {

class Brick : public platform::ComponentT<Brick> {
public:
    // A block taken from the pool shows its current scale.
    void OnEnable() override { UpdateMaterial(); }
    // "RepeatX"/"RepeatY" of the block's own material follow its local scale.
    void UpdateMaterial();
};

}  // namespace game
