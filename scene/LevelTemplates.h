#pragma once
// The level's scene data: physics layers and their matrix, the block chunk with its pieces,
// the background chunk, the particle and goal line templates and the collectible stream.

namespace platform {
class GameObject;
class Host;
class Scene;
}  // namespace platform

namespace scene {

// Layer names, the collision matrix and gravity (process-wide; once per host).
void InstallPhysics(platform::Host& host);

struct LevelTemplates {
    platform::GameObject* blockChunk = nullptr;
    platform::GameObject* backgroundChunk = nullptr;
};

// Fills the chunk templates, gives the pool its kinds, and adds the collectible stream.
void BuildLevel(platform::Scene& s, const LevelTemplates& t, platform::GameObject& pool);

// Sections "ticles", "goals" and "level" of --dump-state.
void InstallLevelState(platform::Host& host);

}  // namespace scene
