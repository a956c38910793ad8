#pragma once
// The settings screen ("GUISettings", opened from the title and pause screens) and the focus
// ring that keyboard and gamepad players steer over every screen's buttons.

namespace platform {
class GameObject;
class Scene;
class Transform;
}  // namespace platform

namespace scene {

platform::GameObject& BuildSettingsScreen(platform::Scene& s, platform::Transform* canvas);
// Four bars around the focused button; built last, so it draws over its button's screen.
platform::GameObject& BuildFocusRing(platform::Scene& s, platform::Transform* canvas);

}  // namespace scene
