/*
 * Runs two one-second tweens side by side, one on the scale and one on the line's colour, and lets
 * the end of the colour tween destroy the object. Without a line renderer, a delayed destroy takes
 * the place of that callback.
 */
#include "game/hero/PowerupPickEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/render/LineRenderer.h"
#include "platform/tween/Tween.h"

namespace game {

void PowerupPickEffect::Start() {
    platform::Tween::Scale(transform(), {15, 15, 1}, 1).SetEase(platform::Ease::OutCubic);
    platform::LineRenderer* lr = gameObject().GetComponent<platform::LineRenderer>();
    if (!lr) {
        platform::Destroy(gameObject(), 1);
        return;
    }
    // The callbacks test this reference at each call, as the renderer may go before the fade ends.
    platform::Ref<platform::LineRenderer> line(lr);
    auto get = [line] { return line ? line->startColor : platform::Color{0, 0, 0, 0}; };
    auto set = [line](platform::Color c) {
        if (!line) return;
        line->startColor = c;
        line->endColor = c;
    };
    set({0, 0, 0, 1});
    platform::Tween::Color(*lr, get, set, platform::Color{0, 0, 0, 0}, 1)
        .SetEase(platform::Ease::OutCubic)
        .OnComplete([self = platform::Ref<platform::GameObject>(&gameObject())] {
            if (self) platform::Destroy(*self);
        });
}

}  // namespace game
