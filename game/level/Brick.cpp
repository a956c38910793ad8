#include "game/level/Brick.h"

#include "platform/core/GameObject.h"
#if __has_include("platform/render/SpriteRenderer.h")
#include "platform/render/SpriteRenderer.h"
#define TICLES_HAVE_SPRITES 1
#endif

namespace game {

void Brick::UpdateMaterial() {
#ifdef TICLES_HAVE_SPRITES
    auto* sr = gameObject().GetComponent<platform::SpriteRenderer>();
    if (!sr) return;
    platform::Vec3 s = transform().localScale();
    sr->material().SetFloat("RepeatX", s.x);
    sr->material().SetFloat("RepeatY", s.y);
#endif
}

}  // namespace game
