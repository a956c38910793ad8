#pragma once
// Sizes that the world driver shares with the level's chunks and collectible stream, in world
// units. The owning classes re-export them under their own names (BlockChunk::SIZE, ...).

#include "platform/core/Math.h"

namespace game {

inline constexpr platform::Vec2 kBlockChunkSize{1920, 640};       // 30 x 10 cells of 64
inline constexpr platform::Vec2 kBackgroundChunkSize{1920, 640};
inline constexpr float kTicleInterval = 200;                     // particle batch spacing, also the look-ahead margin
inline constexpr float kGoalInterval = 2000;

}  // namespace game
