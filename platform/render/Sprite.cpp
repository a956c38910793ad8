/*
 * Builds sprites from a texture and a pixel rectangle; the whole-texture overload passes the full
 * size to the other one.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

namespace platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vec2 pivot) {
    RectInt r{0, 0, texture->width(), texture->height()};
    return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, RectInt rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // Clamped so that texture coordinates stay inside [0, 1], which the back end requires.
    rect.x = std::clamp(rect.x, 0, texture->width() - 1);
    rect.y = std::clamp(rect.y, 0, texture->height() - 1);
    // Measured from the x clamped above: in a texture 64 wide, x 60 and width 10 become 60 and 4.
    rect.width = std::clamp(rect.width, 1, texture->width() - rect.x);
    rect.height = std::clamp(rect.height, 1, texture->height() - rect.y);
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // Keeps size() from dividing by zero.
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    return s;
}

}  // namespace platform
