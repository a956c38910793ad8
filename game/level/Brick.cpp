#include "game/level/Brick.h"

namespace game {

void Brick::UpdateMaterial() {}

}  // namespace game
