#pragma once
// Draws a sprite at its object's transform: tinted by `color` (alpha included) and by its
// material's colour, optionally flipped, stretched or tiled to a size, and tiled by the
// material's "RepeatX"/"RepeatY" (the texture repeats that many times across the sprite,
// the way a block stretched over c cells shows its tile c times).

#include <memory>

#include "platform/render/Drawable.h"
#include "platform/render/Sprite.h"

namespace platform {

enum class SpriteDrawMode {
    Simple,  // the sprite's own size
    Sliced,  // stretched to `size`
    Tiled,   // repeated at its own size to fill `size` (the last tile cut)
};

class SpriteRenderer final : public ComponentT<SpriteRenderer, Drawable> {
public:
    // --- Settings ---
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};  // world units, for Sliced and Tiled

    // Size in the object's local space (before its transform scales it).
    Vec2 localSize() const;
    // Corners of the drawn rectangle in world space: bottom left, bottom right, top right, top left.
    void WorldCorners(Vec2 (&out)[4]) const;

    void Draw(DrawContext& ctx) const override;
};

}  // namespace platform
