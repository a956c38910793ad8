/*
 * Passes the block's x and y scale to its material as repeat counts, so a block stretched over
 * five cells gets RepeatX 5.
 */
#include "game/level/Brick.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void Brick::UpdateMaterial() {
    auto* sr = gameObject().GetComponent<platform::SpriteRenderer>();
    if (!sr) return;
    platform::Vec3 s = transform().localScale();
    sr->material().SetFloat("RepeatX", s.x);
    sr->material().SetFloat("RepeatY", s.y);
}

}  // namespace game
