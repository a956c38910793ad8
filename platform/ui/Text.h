#pragma once
// A text label of the user interface (the HUD score, screen titles), drawn in screen space over
// the world, inside its object's UiRect (or at the canvas centre without one).

#include <string>

#include "platform/core/Math.h"
#include "platform/render/Drawable.h"

namespace platform {

enum class TextAnchor { Left, Center, Right };

class Text : public ComponentT<Text, Drawable> {
public:
    Text() { sortingLayerName = "UI"; }
    std::string text;
    float fontSize = 32;  // reference pixels
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::Center;

    void Draw(DrawContext& ctx) const override;
};

}  // namespace platform
