#pragma once
// Opacity for a whole group of interface elements: every UiImage and Text below it is drawn
// with the product of the groups' alphas above it.

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace platform {

class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    float alpha = 1;
    static float AlphaOf(const GameObject& obj);

    // Fades the group's opacity to `to` over `duration` seconds of game time; the tween is
    // bound to the group, so Tweens::Kill(group) stops it.
    TweenHandle Fade(float to, float duration);
};

}  // namespace platform
