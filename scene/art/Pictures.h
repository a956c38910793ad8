#pragma once
// A finished canvas as a sprite `worldHeight` world units high (its width follows the canvas).

#include <memory>

#include "platform/render/Sprite.h"
#include "scene/art/Canvas.h"

namespace scene::art {

inline std::shared_ptr<platform::Sprite> SpriteOf(const Canvas& c, float worldHeight,
                                                  Vec2 pivot = {0.5f, 0.5f}) {
    auto t = c.ToTexture();
    return platform::Sprite::Create(t, static_cast<float>(t->height()) / worldHeight, pivot);
}

}  // namespace scene::art
