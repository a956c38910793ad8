/*
 * Collects sprites and tints from the shared art into one value that the hero and level builders
 * each request for themselves. Trail, blood and shield colours keep the struct's defaults.
 */
#include "scene/LevelArt.h"

#include "scene/art/Art.h"
#include "scene/art/Palette.h"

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
    // Skins keep the art's particle order, so the front one, which the particle template starts
    // with, is particle 0.
    for (int i = 0; i < a.particleCount(); ++i) l.ticleSkins.push_back(a.particle(i));
    l.backgroundShapes = {a.glow()};
    l.ball = a.ball(0);
    l.shield = a.glow();
    l.glow = a.glow();
    for (platform::Color c : palette::kBackdropTints) l.backdropColors.push_back(c);
    for (platform::Color c : palette::kShapeTints) l.shapeColors.push_back(palette::Alpha(c, 0.35f));
    return l;
}

}  // namespace scene
