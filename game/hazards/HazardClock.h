#pragma once
// When the turrets' clocks and bullets advance: the enemy time scale, and the run.

namespace game::hazards {

// Enemies are frozen (the enemy time scale is 0).
bool Frozen();
// The run is live and enemies are not frozen: turret clocks advance.
bool Active();

}  // namespace game::hazards
