/*
 * Fills one picker row with a skin's picture and restyles it by its distance from the centre line.
 * Create binds the child images itself when Awake has not done so yet, and Render then takes only
 * the row's height as given and derives glow, scale, sideways shift and tilt from a single
 * nearness value.
 */
#include "game/frontend/ImageSlider.h"

#include <algorithm>
#include <cmath>

#include "game/frontend/PickerRow.h"
#include "game/frontend/SkinsManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace game {

void ImageSlider::Awake() {
    Bind();
}

void ImageSlider::Bind() {
    rt.Reset(gameObject().GetComponent<platform::UiRect>());
    if (platform::Transform* t = transform().Find("image"))
        img.Reset(t->gameObject().GetComponent<platform::UiImage>());
    if (platform::Transform* t = transform().Find("image-shadow"))
        shadow_img.Reset(t->gameObject().GetComponent<platform::UiImage>());
}

void ImageSlider::Create(const SkinDTO& o) {
    if (!rt) Bind();
    if (!img) return;
    img->sprite = o.list_skin;
    // The sprite's own size: list pictures are made at one texel per reference pixel.
    if (o.list_skin)
        if (auto* r = img->gameObject().GetComponent<platform::UiRect>()) r->sizeDelta = o.list_skin->size();
    img->color = o.unlocked ? platform::Color::white() : platform::Color{0, 0, 0, 1};
}

void ImageSlider::UpdateSkin(const SkinDTO& o) {
    if (img && o.unlocked) img->color = platform::Color::white();
}

// A row more than two pads away returns early and keeps its last look. With t at 1 the row stands
// at x 20, 1.5 times its size and turned by -10; with t at 0 it stands at x -30, plain and
// upright.
void ImageSlider::Render(float h_view, float panel_y, float pad) {
    if (!rt) return;
    float y = rt->anchoredPosition.y;
    float d = picker_row::Distance(h_view, y, panel_y);
    if (d > 2 * pad) return;
    float t = picker_row::Nearness(d, pad);
    l_shadow_color = {t, t, t, t};
    if (shadow_img) shadow_img->color = l_shadow_color;
    transform().SetLocalScale({1 + 0.5f * t, 1 + 0.5f * t, 1});
    rt->anchoredPosition = {50 * t - 30, y};
    transform().SetLocalRotation(-10 * t);
}

}  // namespace game
