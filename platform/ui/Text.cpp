#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/TextCache.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRect.h"

namespace platform {

void Text::Draw(DrawContext& ctx) const {
    float alpha = color.a * CanvasGroup::AlphaOf(gameObject());
    if (text.empty() || !ctx.text || alpha <= 0) return;
    int px = static_cast<int>(std::lround(fontSize * CanvasScale(ctx.view.height)));
    if (px < 2) return;
    const Texture* tex = ctx.text->Get(text, px);
    if (!tex) return;
    ScreenRect r{0, 0, static_cast<float>(ctx.view.width), static_cast<float>(ctx.view.height)};
    const UiRect* rect = gameObject().GetComponent<UiRect>();
    if (rect) r = rect->Resolve(ctx.view.width, ctx.view.height);
    float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    float left = alignment == TextAnchor::Left ? r.x : (alignment == TextAnchor::Right ? r.x + r.w - w : r.x + (r.w - w) * 0.5f);
    float top = std::round(r.y + (r.h - h) * 0.5f);
    left = std::round(left);
    Vec2 p[4] = {{left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}};
    if (rect) rect->ApplyTransforms(ctx.view.width, ctx.view.height, p, 4);
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ctx.list.AddQuad(tex, BlendMode::Alpha, p, uv, Color32::From({color.r, color.g, color.b, alpha}));
}

}  // namespace platform
