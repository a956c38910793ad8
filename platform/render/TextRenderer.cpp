/*
 * Draws a string as one tinted quad. The transform and the view give a pixel height, the text
 * cache supplies a texture rendered for it, and the quad takes that texture's own size on screen.
 */
#include "platform/render/TextRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/TextCache.h"

namespace platform {

void TextRenderer::Draw(DrawContext& ctx) const {
    if (text.empty() || !ctx.text || color.a <= 0) return;
    Vec3 scale = transform().lossyScale();
    // A fontSize of 0.5 at scale 2 and 40 pixels per unit asks for 40; a negative scale gives the
    // same size.
    int px = static_cast<int>(std::lround(fontSize * std::fabs(scale.y) * ctx.view.pixelsPerUnit));
    if (px < 2) return;
    const Texture* tex = ctx.text->Get(text, px);
    if (!tex) return;
    Vec2 anchor = ctx.view.ToScreen(transform().position().xy());
    float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    float left = alignment == TextAlignment::Left ? anchor.x : (alignment == TextAlignment::Right ? anchor.x - w : anchor.x - w * 0.5f);
    left = std::round(left);
    float top = std::round(anchor.y - h * 0.5f);
    if (left > ctx.view.width || top > ctx.view.height || left + w < 0 || top + h < 0) return;
    const Vec2 p[4] = {{left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color tint = material().color;
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    ctx.list.AddQuad(tex, material().blendMode, p, uv, Color32::From(c));
}

}  // namespace platform
