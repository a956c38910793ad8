#pragma once
// Placement data of a level piece: its footprint in cells, an offset in world units, its own
// index in the chunk generator's `objects`, and whether it moves and is pooled with its chunk.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class Props : public platform::ComponentT<Props> {
public:
    platform::Vec2 size{1, 1};    // cells (width, height); truncated for the free-space search
    platform::Vec2 offset{0, 0};  // world units added to the centre of the footprint
    int id = 0;
    bool boundToChunk = true;
};

}  // namespace game
