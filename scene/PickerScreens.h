#pragma once
// The two picker panels: "GUISongs" (the song list, its music mute toggle) and "GUISkins" (the
// ball skins), each with its close button. Both are drawn over every other screen.

namespace platform {
class GameObject;
class Scene;
class Transform;
}  // namespace platform

namespace scene {

struct PickerScreens {
    platform::GameObject* songs = nullptr;  // "GUISongs"
    platform::GameObject* skins = nullptr;  // "GUISkins"
};

// Builds both panels under the canvas, visible (the GUI manager finds them by name and closes
// them before the first frame).
PickerScreens BuildPickerScreens(platform::Scene& s, platform::Transform& canvas);

}  // namespace scene
