#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

namespace {
// More tiles than this per axis are not worth drawing (and would flood the draw list).
constexpr float kMaxRepeat = 256;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

Vec2 SpriteRenderer::localSize() const {
    if (!sprite) return {};
    return drawMode == SpriteDrawMode::Simple ? sprite->size() : size;
}

void SpriteRenderer::WorldCorners(Vec2 (&out)[4]) const {
    Vec2 s = localSize();
    Vec2 pivot = sprite ? sprite->pivot() : Vec2{0.5f, 0.5f};
    float left = -pivot.x * s.x, bottom = -pivot.y * s.y;
    float right = left + s.x, top = bottom + s.y;
    // A flip mirrors the picture about the pivot, as a negative scale would.
    if (flipX) left = -left, right = -right;
    if (flipY) bottom = -bottom, top = -top;
    Affine2 m = transform().localToWorld();
    out[0] = m.Apply({left, bottom});
    out[1] = m.Apply({right, bottom});
    out[2] = m.Apply({right, top});
    out[3] = m.Apply({left, top});
}

void SpriteRenderer::Draw(DrawContext& ctx) const {
    if (!sprite || color.a <= 0) return;
    Vec2 w[4];
    WorldCorners(w);
    Vec2 lo{std::min({w[0].x, w[1].x, w[2].x, w[3].x}), std::min({w[0].y, w[1].y, w[2].y, w[3].y})};
    Vec2 hi{std::max({w[0].x, w[1].x, w[2].x, w[3].x}), std::max({w[0].y, w[1].y, w[2].y, w[3].y})};
    if (!ctx.view.Overlaps(lo, hi)) return;

    float rx = material().GetFloat("RepeatX", 1), ry = material().GetFloat("RepeatY", 1);
    if (drawMode == SpriteDrawMode::Tiled) {
        Vec2 native = sprite->size();
        rx *= size.x / native.x;
        ry *= size.y / native.y;
    }
    rx = std::clamp(rx, 1e-3f, kMaxRepeat);
    ry = std::clamp(ry, 1e-3f, kMaxRepeat);

    Color32 c = Color32::From(Multiply(color, material().color));
    const Texture* tex = sprite->texture().get();
    BlendMode blend = material().blendMode;
    float u0 = sprite->u0(), u1 = sprite->u1(), v0 = sprite->v0(), v1 = sprite->v1();
    // Screen corners; any point of the sprite is origin + ax * fx + ay * fy (fx, fy in [0, 1]).
    Vec2 origin = ctx.view.ToScreen(w[0]);
    Vec2 ax = ctx.view.ToScreen(w[1]) - origin;
    Vec2 ay = ctx.view.ToScreen(w[3]) - origin;
    int nx = static_cast<int>(std::ceil(rx - 1e-4f)), ny = static_cast<int>(std::ceil(ry - 1e-4f));
    for (int iy = 0; iy < ny; ++iy) {
        float ty = std::min(1.0f, ry - iy);  // part of this tile that shows (the last one is cut)
        float fy0 = iy / ry, fy1 = (iy + ty) / ry;
        float vb = v1, vt = v1 - (v1 - v0) * ty;  // texture rows run top down
        for (int ix = 0; ix < nx; ++ix) {
            float tx = std::min(1.0f, rx - ix);
            float fx0 = ix / rx, fx1 = (ix + tx) / rx;
            float ul = u0, ur = u0 + (u1 - u0) * tx;
            const Vec2 p[4] = {origin + ax * fx0 + ay * fy1, origin + ax * fx1 + ay * fy1,
                               origin + ax * fx1 + ay * fy0, origin + ax * fx0 + ay * fy0};
            const Vec2 uv[4] = {{ul, vt}, {ur, vt}, {ur, vb}, {ul, vb}};
            ctx.list.AddQuad(tex, blend, p, uv, c);
        }
    }
}

}  // namespace platform
