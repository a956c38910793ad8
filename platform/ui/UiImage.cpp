/*
 * Draws a sprite, or a flat colour without one, stretched over the object's resolved rectangle as
 * a single quad. The rectangle is cut to the mask while still upright, and only then are its
 * corners turned and scaled, so the cut edges turn with the image. The off-screen test comes last
 * because a transform can move the quad on or off the output.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiRect.h"

namespace platform {

void UiImage::Draw(DrawContext& ctx) const {
    const UiRect* rect = gameObject().GetComponent<UiRect>();
    float alpha = color.a * tint.a * CanvasGroup::AlphaOf(gameObject());
    if (!rect || alpha <= 0) return;
    ScreenRect r = rect->Resolve(ctx.view.width, ctx.view.height);
    if (r.w <= 0 || r.h <= 0) return;
    const std::shared_ptr<Sprite>& s = activeSprite();
    float u0 = s ? s->u0() : 0, u1 = s ? s->u1() : 1, v0 = s ? s->v0() : 0, v1 = s ? s->v1() : 1;
    ScreenRect clip;
    if (RectMask::ClipFor(gameObject(), ctx.view.width, ctx.view.height, clip)) {
        // Cut the quad to the mask (in layout space) and its texture coordinates with it.
        float x0 = std::max(r.x, clip.x), x1 = std::min(r.x + r.w, clip.x + clip.w);
        float y0 = std::max(r.y, clip.y), y1 = std::min(r.y + r.h, clip.y + clip.h);
        if (x1 <= x0 || y1 <= y0) return;
        // Texture units per output pixel, taken before r is overwritten. With r.x 100, r.w 200, u
        // from 0 to 1 and a clip starting at 150, u0 becomes 0.25.
        float du = (u1 - u0) / r.w, dv = (v1 - v0) / r.h;
        float nu0 = u0 + (x0 - r.x) * du, nu1 = u0 + (x1 - r.x) * du;
        float nv0 = v0 + (y0 - r.y) * dv, nv1 = v0 + (y1 - r.y) * dv;
        u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    Vec2 p[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    rect->ApplyTransforms(ctx.view.width, ctx.view.height, p, 4);
    if (UiRect::OffScreen(p, ctx.view.width, ctx.view.height)) return;
    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // A tint above 1 can push a channel past full: 0.8 times 1.5 is held at 1.
    Color c{mathf::Clamp01(color.r * tint.r), mathf::Clamp01(color.g * tint.g),
            mathf::Clamp01(color.b * tint.b), alpha};
    ctx.list.AddQuad(s ? s->texture().get() : nullptr, BlendMode::Alpha, p, uv, Color32::From(c));
}

}  // namespace platform
