#include "scene/LevelArt.h"

#include "scene/art/Art.h"

namespace scene {

LevelArt LevelLook() {
    const scene::Art& a = scene::Art::Get();
    LevelArt l;
    l.block = a.blockTile();
    l.floorSpike = a.floorSpike(false);
    l.floorSpikeRare = a.floorSpike(true);
    l.ceilingSpike = a.ceilingSpike(false);
    l.ceilingSpikeRare = a.ceilingSpike(true);
    l.propSmall = a.particle(1);
    l.propLarge = a.glow();
    l.goal = a.goalLine();
    l.backdrop = a.backgroundTile();
    l.backdropFringe = a.backgroundFringe();
    for (int i = 0; i < a.particleCount(); ++i) l.ticleSkins.push_back(a.particle(i));
    l.backgroundShapes = {a.glow()};
    l.ball = a.ball(0);
    l.shield = a.glow();
    l.glow = a.glow();
    l.backdropColors = {platform::Color::Hex(0x8f86c9), platform::Color::Hex(0xc986b5), platform::Color::Hex(0x86c9c0)};
    l.shapeColors = {platform::Color::Hex(0x6b5fd0, 0.35f), platform::Color::Hex(0xd05f9e, 0.35f),
                     platform::Color::Hex(0x5fd0c2, 0.35f)};
    return l;
}

}  // namespace scene
