#include "platform/ui/UiImage.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRect.h"

namespace platform {

void UiImage::Draw(DrawContext& ctx) const {
    const UiRect* rect = gameObject().GetComponent<UiRect>();
    float alpha = color.a * CanvasGroup::AlphaOf(gameObject());
    if (!rect || alpha <= 0) return;
    ScreenRect r = rect->Resolve(ctx.view.width, ctx.view.height);
    Vec2 p[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    rect->ApplyTransforms(ctx.view.width, ctx.view.height, p, 4);
    if (UiRect::OffScreen(p, ctx.view.width, ctx.view.height)) return;
    Color c{color.r, color.g, color.b, alpha};
    if (sprite) {
        const Vec2 uv[4] = {{sprite->u0(), sprite->v0()}, {sprite->u1(), sprite->v0()}, {sprite->u1(), sprite->v1()},
                            {sprite->u0(), sprite->v1()}};
        ctx.list.AddQuad(sprite->texture().get(), BlendMode::Alpha, p, uv, Color32::From(c));
    } else {
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        ctx.list.AddQuad(nullptr, BlendMode::Alpha, p, uv, Color32::From(c));
    }
}

}  // namespace platform
