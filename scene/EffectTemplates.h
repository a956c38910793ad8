#pragma once
// The effect manager with its templates (the goal marker, the bullet-hit flash it is given)
// and the "ArrowParticles" emitter that shows a rise of the speed cap.

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace scene {

void BuildEffects(platform::Scene& s, platform::GameObject* laserHit);
// What stands in the world for the player: the flag at the song's best distance (handed to the
// HUD's progress) and the first runs' hints along the empty stretch before the first hazards.
void BuildRunMarks(platform::Scene& s);

}  // namespace scene
