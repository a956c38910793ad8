/*
 * Draws a label as one alpha-blended quad whose texture, fetched by string and pixel size, holds
 * the whole text. Layout is done first on the upright rectangle, in output pixels; the object's
 * and its ancestors' rotation and scale then move the four finished corners. The tests that can
 * reject a label come before the texture is requested, so a hidden one costs no rasterising.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/TextCache.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRect.h"

namespace platform {

void Text::Draw(DrawContext& ctx) const {
    float alpha = color.a * CanvasGroup::AlphaOf(gameObject());
    if (text.empty() || !ctx.text || alpha <= 0) return;
    // The text is requested at its final pixel size: fontSize 32 on a 1920 x 1080 output has scale
    // 1.5 and asks for 48.
    int px = static_cast<int>(std::lround(fontSize * CanvasScale(ctx.view.width, ctx.view.height)));
    if (px < 2) return;
    ScreenRect r{0, 0, static_cast<float>(ctx.view.width), static_cast<float>(ctx.view.height)};
    const UiRect* rect = gameObject().GetComponent<UiRect>();
    if (rect) {
        r = rect->Resolve(ctx.view.width, ctx.view.height);
        // Above or below the output (a list's rows scrolled away): not drawn, not even rasterised.
        // Sideways the text may run past its rectangle, so only the vertical test is safe.
        Vec2 edge[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        rect->ApplyTransforms(ctx.view.width, ctx.view.height, edge, 4);
        float y0 = std::min(std::min(edge[0].y, edge[1].y), std::min(edge[2].y, edge[3].y));
        float y1 = std::max(std::max(edge[0].y, edge[1].y), std::max(edge[2].y, edge[3].y));
        if (y1 < 0 || y0 > static_cast<float>(ctx.view.height)) return;
    }
    const Texture* tex = ctx.text->Get(text, px);
    if (!tex) return;
    float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    float left = alignment == TextAnchor::Left ? r.x : (alignment == TextAnchor::Right ? r.x + r.w - w : r.x + (r.w - w) * 0.5f);
    // Centring can give half pixels; whole ones keep the texture's pixels on the output's while
    // nothing is rotated or scaled.
    float top = std::round(r.y + (r.h - h) * 0.5f);
    left = std::round(left);
    Vec2 p[4] = {{left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}};
    if (rect) rect->ApplyTransforms(ctx.view.width, ctx.view.height, p, 4);
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ctx.list.AddQuad(tex, BlendMode::Alpha, p, uv, Color32::From({color.r, color.g, color.b, alpha}));
}

}  // namespace platform
