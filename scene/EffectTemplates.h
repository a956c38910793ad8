#pragma once
// The effect manager with its templates (the goal marker, the bullet-hit flash it is given)
// and the "ArrowParticles" emitter that shows a rise of the speed cap.

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace scene {

void BuildEffects(platform::Scene& s, platform::GameObject* laserHit);

}  // namespace scene
