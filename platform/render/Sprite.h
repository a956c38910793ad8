#pragma once
// A rectangle of a texture with a pivot and a pixel density: the picture a sprite renderer,
// a particle or a UI image shows. Its world size is its pixel size / pixelsPerUnit.

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, y down from the texture's top row
};

class Sprite {
public:
    // The whole texture by default; pivot (0.5, 0.5) is the centre, (0, 0) the bottom left.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                          Vec2 pivot = {0.5f, 0.5f});
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, RectInt rect, Vec2 pivot,
                                          float pixelsPerUnit);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    RectInt rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // World units.
    Vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Texture coordinates of the rectangle's left, top, right and bottom edges.
    float u0() const { return static_cast<float>(rect_.x) / texture_->width(); }
    float v0() const { return static_cast<float>(rect_.y) / texture_->height(); }
    float u1() const { return static_cast<float>(rect_.x + rect_.width) / texture_->width(); }
    float v1() const { return static_cast<float>(rect_.y + rect_.height) / texture_->height(); }

private:
    std::shared_ptr<Texture> texture_;
    RectInt rect_;
    Vec2 pivot_;
    float pixelsPerUnit_ = 100;
};

}  // namespace platform
