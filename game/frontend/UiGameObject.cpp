#include "game/frontend/UiGameObject.h"

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace game {

void UiGameObject::OnEnable() {
    if (platform::Camera* cam = platform::Camera::main())
        transform().SetPosition(cam->transform().position());
    for (platform::SpriteRenderer* s : gameObject().GetComponentsInChildren<platform::SpriteRenderer>()) {
        s->color.a = 0;
        platform::Ref<platform::SpriteRenderer> ref(s);
        platform::Tween::Fade(
            *s, [ref] { return ref ? ref->color.a : 1.0f; },
            [ref](float a) {
                if (ref) ref->color.a = a;
            },
            1.0f, DURATION)
            .SetEase(platform::Ease::OutCubic);
    }
}

}  // namespace game
