#pragma once
// Pictures of the hazards and pick-ups, drawn in code like the rest of the game's art. Killers
// share the spikes' hot pink and white teeth; pushers (the ball, the cross) wear the blocks'
// violet and neon edge, so a player tells at a glance what kills and what only shoves.

#include <memory>

#include "platform/render/Sprite.h"

namespace scene {

struct HazardArt {
    // World sizes the pictures are drawn for.
    static constexpr float kSpikle = 76;      // the spiked ball (64 across its teeth) and its glow
    static constexpr float kTrollBall = 40;   // TrollBall::SIZE
    static constexpr float kCross = 176;      // tip to tip
    static constexpr float kBlackHole = 112;  // the swirl round the core
    static constexpr float kPowerup = 56;     // a badge

    std::shared_ptr<platform::Sprite> spikle, trollBall, cross, blackHole;
    std::shared_ptr<platform::Sprite> magnet, shield, freeze, song, skin;
};

// Drawn at the density of the game's art (Art::Prepare), again when that changes.
const HazardArt& HazardLook();

namespace art {
std::shared_ptr<platform::Texture> DrawSpikle(int sizePx);
std::shared_ptr<platform::Texture> DrawTrollBall(int sizePx);
std::shared_ptr<platform::Texture> DrawCross(int sizePx);
std::shared_ptr<platform::Texture> DrawBlackHole(int sizePx);
enum class Badge { Magnet, Shield, Freeze, Song, Skin };
std::shared_ptr<platform::Texture> DrawPowerup(int sizePx, Badge kind);
}  // namespace art

}  // namespace scene
