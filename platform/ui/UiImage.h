#pragma once
// A filled rectangle (optionally a sprite) of the user interface, inside its object's UiRect.

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Drawable.h"
#include "platform/render/Sprite.h"

namespace platform {

class UiImage : public ComponentT<UiImage, Drawable> {
public:
    UiImage() { sortingLayerName = "UI"; }
    Color color = Color::white();
    std::shared_ptr<Sprite> sprite;  // null: a flat colour
    // Shown instead of `sprite` while set (an icon that reports a state, such as the sound button's).
    std::shared_ptr<Sprite> overrideSprite;
    // Multiplies the colour; a button sets it from its pointer state (above 1 brightens).
    Color tint = Color::white();

    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    void Draw(DrawContext& ctx) const override;
};

}  // namespace platform
