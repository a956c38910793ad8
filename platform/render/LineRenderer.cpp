/*
 * Turns the line's points into a strip whose width, colour and texture coordinate vary with the
 * distance along it. One pass measures the length, a second turns distances into fractions.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Strip.h"

namespace platform {

void LineRenderer::Draw(DrawContext& ctx) const {
    size_t n = positions_.size();
    if (n < 2) return;
    std::vector<StripPoint> pts(n);
    Affine2 m = useWorldSpace ? Affine2{} : transform().localToWorld();
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        pts[i].position = m.Apply(positions_[i].xy());
        if (i > 0) total += Vec2::Distance(pts[i].position, pts[i - 1].position);
        pts[i].u = total;  // distance so far; scaled below once the length is known
    }
    Color tint = material().color;
    for (StripPoint& p : pts) {
        // Points at distances 0, 30 and 40 get t = 0, 0.75 and 1. If all points coincide, t stays
        // 0.
        float t = total > 0 ? p.u / total : 0;
        p.width = startWidth + (endWidth - startWidth) * t;
        Color c = Color::Lerp(startColor, endColor, t);
        p.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        p.u = t * textureScale.x;
    }
    AddStrip(ctx, pts, texture.get(), material().blendMode, textureScale.y);
}

}  // namespace platform
