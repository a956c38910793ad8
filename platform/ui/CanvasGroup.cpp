/*
 * Multiplies group alphas up the hierarchy and fades one group's alpha by tween.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace platform {

float CanvasGroup::AlphaOf(const GameObject& obj) {
    float a = 1;
    // The walk includes the object's own group: alphas 0.5 and 0.5 give 0.25.
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}

TweenHandle CanvasGroup::Fade(float to, float duration) {
    return Tween::Fade(
        *this, [this] { return alpha; }, [this](float a) { alpha = a; }, to, duration);
}

}  // namespace platform
