#pragma once
// A line of text in the world, at its object's position: fontSize is the em height in world
// units (scaled by the object's scale), anchored by `alignment` horizontally and centred
// vertically. Drawn upright and pixel-aligned, so it stays crisp (rotation is ignored).

#include <string>

#include "platform/render/Drawable.h"

namespace platform {

enum class TextAlignment { Left, Center, Right };

class TextRenderer final : public ComponentT<TextRenderer, Drawable> {
public:
    // --- Settings ---
    std::string text;
    float fontSize = 32;  // world units
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::Center;

    void Draw(DrawContext& ctx) const override;
};

}  // namespace platform
