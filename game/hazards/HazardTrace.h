#pragma once
// Trace events of the hazards and pick-ups: where each hazard appeared and which power-up a
// spikle was given, with the index of the block chunk that holds the place.

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace platform {
class GameObject;
}

namespace game::hazard_trace {

// Chunk k spans x from 1920 k - 480 to 1920 (k + 1) - 480.
int ChunkIndex(float x);
void Spawn(const char* kind, platform::Vec3 at, nlohmann::json extra = nlohmann::json::object());
void PowerupGiven(const platform::GameObject& powerup);

}  // namespace game::hazard_trace
