#pragma once
// The hero's scene data: the hero template and the hero manager's settings.

namespace platform {
class GameObject;
class Host;
class Scene;
}  // namespace platform

namespace game {
class HeroManager;
}

namespace scene {

// The hero template: body, collider, trail, visual child, shield ring, magnet, blood emitter.
platform::GameObject& BuildHeroTemplate(platform::Scene& s);
void ConfigureHeroManager(game::HeroManager& hm, platform::GameObject& heroTemplate);

// Section "heroes" of --dump-state.
void InstallHeroState(platform::Host& host);

}  // namespace scene
