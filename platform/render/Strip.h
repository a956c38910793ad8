#pragma once
// Geometry of a polyline with width, shared by the line and trail renderers: mitred joins,
// width and colour interpolated along it, and a texture repeated along its length built
// from one quad per repeat (the back end accepts texture coordinates in [0, 1] only).

#include <vector>

#include "platform/render/DrawList.h"

namespace platform {

struct StripPoint {
    Vec2 position;  // world units
    float width;    // world units
    Color color;
    float u;        // texture coordinate along the strip, in repeats (not limited to [0, 1])
};

// `vRepeat`: how many times the texture repeats across the width. A null texture draws
// flat colour (and ignores u) with sides anti-aliased over one pixel.
void AddStrip(DrawContext& ctx, const std::vector<StripPoint>& points, const Texture* texture, BlendMode blend,
              float vRepeat = 1);

}  // namespace platform
