#include "game/hero/GotOneEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace game {

void GotOneEffect::Start() {
    platform::Tween::MoveY(transform(), transform().position().y + 60, 1.0f)
        .SetEase(platform::Ease::OutCubic);
    platform::SpriteRenderer* sr = gameObject().GetComponentInChildren<platform::SpriteRenderer>();
    if (!sr) {
        platform::Destroy(gameObject(), 1.0f);
        return;
    }
    platform::Tween::Fade(
        *sr, [sr] { return sr->color.a; }, [sr](float a) { sr->color.a = a; }, 0.0f, 0.5f)
        .SetDelay(0.5f)
        .SetEase(platform::Ease::OutCubic)
        .OnComplete([this] { platform::Destroy(gameObject()); });
}

}  // namespace game
