#pragma once
// The user interface of the game scene: every screen the GUI manager looks up by name, their
// controls with the identifiers they report, and the GUI manager's pictures, sounds and links.

namespace platform {
class Scene;
}

namespace game {
class GuiManager;
}

namespace scene {

// Builds the screens; each starts shown, and the GUI manager hides what its flags say.
void BuildScreens(platform::Scene& s);
// The GUI manager's settings: click and new-best sounds, icons and the links of this build.
void ConfigureGuiManager(game::GuiManager& gui);

}  // namespace scene
