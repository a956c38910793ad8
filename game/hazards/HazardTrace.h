#pragma once
// What the hazards share: the run-and-freeze gate of their clocks, and their trace line.

#include <string_view>

#include "platform/core/Math.h"

namespace game::hazards {

// The run is live and enemies are not frozen: hazard clocks and movers advance.
bool Active();
// Enemies are frozen (the enemy time scale is 0).
bool Frozen();
// The chunk a world x lies in: chunk k starts at 1920 k - 480.
int ChunkIndexAt(float x);
// One "hazard_spawn" line: the hazard's class name, its chunk and where it stands.
void TraceSpawn(std::string_view kind, platform::Vec3 at);

}  // namespace game::hazards
