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

    void Draw(DrawContext& ctx) const override;
};

}  // namespace platform
