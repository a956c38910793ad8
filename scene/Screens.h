#pragma once
// The user interface screens of the game scene: loading, title, HUD, continue offer, game over.

namespace platform {
class Scene;
}

namespace scene {

void BuildScreens(platform::Scene& s);

}  // namespace scene
