#pragma once
// One row of the skin picker: the skin's picture (a black silhouette while locked) over a
// glow. Near the centre line the row grows, tilts and moves right, and the glow comes up.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class UiImage;
class UiRect;
}  // namespace platform

namespace game {

struct SkinDTO;

class ImageSlider : public platform::ComponentT<ImageSlider> {
public:
    // --- State ---
    platform::Ref<platform::UiRect> rt;
    platform::Ref<platform::UiImage> img;         // "image"
    platform::Ref<platform::UiImage> shadow_img;  // "image-shadow"
    platform::Color l_shadow_color{0, 0, 0, 0};

    void Awake() override;

    void Create(const SkinDTO& o);
    // After an unlock: the silhouette takes its colours.
    void UpdateSkin(const SkinDTO& o);
    void Render(float h_view, float panel_y, float pad);

private:
    void Bind();
};

}  // namespace game
