#include "game/hazards/LaserBulletHit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/render/LineRenderer.h"
#include "platform/tween/Tween.h"

namespace game {

void LaserBulletHit::Start() {
    platform::Tween::Scale(transform(), platform::Vec3{5, 5, 1}, 0.5f).SetEase(platform::Ease::OutCubic);
    platform::LineRenderer* line = gameObject().GetComponent<platform::LineRenderer>();
    if (!line) {
        platform::Destroy(gameObject(), 0.5f);
        return;
    }
    platform::Ref<platform::LineRenderer> ref(line);
    line->SetColor({0, 0, 0, 1});
    platform::Tween::Color(
        *line, [ref] { return ref ? ref->startColor : platform::Color{}; },
        [ref](platform::Color c) {
            if (ref) ref->SetColor(c);
        },
        platform::Color{0, 0, 0, 0}, 0.5f)
        .SetEase(platform::Ease::OutCubic)
        .OnComplete([this] { platform::Destroy(gameObject()); });
}

}  // namespace game
