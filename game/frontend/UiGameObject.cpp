/*
 * Places the group at the main camera on each enabling, then gathers the sprite renderers of the
 * object and its active descendants and fades each from clear to opaque.
 */
#include "game/frontend/UiGameObject.h"

#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace game {

void UiGameObject::OnEnable() {
    if (platform::Camera* cam = platform::Camera::main())
        transform().SetPosition(cam->transform().position());
    // The hierarchy is being enabled: shown descendants are the ones active themselves.
    std::vector<platform::SpriteRenderer*> sprites;
    std::vector<platform::GameObject*> open{&gameObject()};
    while (!open.empty()) {
        platform::GameObject* o = open.back();
        // An inactive child is never pushed, so its whole subtree stays out of the fade.
        open.pop_back();
        for (platform::SpriteRenderer* s : o->GetComponents<platform::SpriteRenderer>()) sprites.push_back(s);
        for (platform::Transform* c : o->transform().children())
            if (c->gameObject().activeSelf()) open.push_back(&c->gameObject());
    }
    for (platform::SpriteRenderer* s : sprites) {
        s->color.a = 0;
        // Both tween callbacks test this Ref on each call, because the sprite may be gone before
        // the fade ends.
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
