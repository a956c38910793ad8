#pragma once
// The power-ups' scene data: the five pick-up templates, the pick ring, the power-up generator;
// and the "powerups" section of --dump-state.

namespace platform {
class Host;
class Scene;
}  // namespace platform

namespace scene {

// The "PowerupGenerator" object with its ordinary kinds and its collection (skin, then song).
void BuildPowerups(platform::Scene& s);

// Section "powerups" of --dump-state.
void InstallPowerupState(platform::Host& host);

}  // namespace scene
