#pragma once
// A glow that ends: alpha falls from full at the shape's edge to nothing `reach` pixels out,
// so a sprite whose shape keeps `reach` clear of its square's border shows no box round it
// (an exponential glow never reaches zero and is cut off at the border).

#include "scene/art/Canvas.h"

namespace scene::art {

inline void BoundedGlow(Canvas& c, const Canvas::Distance& sdf, Color color, float reach) {
    float a0 = color.a;
    c.Paint([=](Vec2 p) {
        float d = sdf(p);
        float k = d <= 0 ? 1.0f : platform::mathf::Clamp01(1 - d / reach);
        return Color{color.r, color.g, color.b, a0 * k * k};
    });
}

}  // namespace scene::art
