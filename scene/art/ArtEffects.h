#pragma once
// Pictures of the run's feedback, drawn in code at the art's density: a white ring to tint (the
// shield, a death's shock ring, the magnet's pull), a shard (the shield breaking), a soft puff
// (jump dust), the flag that marks the song's best distance, and the frost round the screen's
// edge while hazards are frozen.

#include <memory>

#include "platform/render/Sprite.h"

namespace scene {

struct EffectArt {
    static constexpr float kRing = 100;  // world units across, the ring's stroke included
    static constexpr float kShard = 14;
    static constexpr float kFlag = 96;  // the flag's pole, 96 units high

    std::shared_ptr<platform::Sprite> ring, thinRing, shard, flag, frost;
};

// Drawn at the density of the game's art (Art::Prepare), again when that changes.
const EffectArt& EffectLook();

}  // namespace scene
