#pragma once
// A still scene that shows every kind of drawing the renderer does and the procedural art:
// balls in each skin, blocks with repeated tiles, spikes, particles, a trail, a textured
// path line, a goal line and text. Used to check the picture by eye and in screenshots.

namespace platform {
class Scene;
}

namespace scene {

constexpr int kShowcaseSceneIndex = 1;

void BuildShowcaseScene(platform::Scene& s);

}  // namespace scene
