/*
 * Show activates the panel before sliding it in; Hide slides it out and deactivates it only when
 * the tween completes. Both go through MoveTo and do nothing without a panel.
 */
#include "game/frontend/CanvasPosTransition.h"

#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {
platform::TweenHandle MoveTo(platform::UiRect& r, platform::Vec2 to, float duration) {
    // The tween's callbacks can run after the panel is destroyed, so they hold a Ref and test it
    // instead of keeping a bare reference.
    platform::Ref<platform::UiRect> ref(&r);
    return platform::Tween::AnchoredMove(
        r, [ref] { return ref ? ref->anchoredPosition : platform::Vec2{}; },
        [ref](platform::Vec2 v) {
            if (ref) ref->anchoredPosition = v;
        },
        to, duration);
}
}  // namespace

void CanvasPosTransition::Awake() {
    if (!rect) return;
    // Placed at pos_hide so that the first Show slides in from there.
    rect->anchoredPosition = pos_hide;
    rect->gameObject().SetActive(false);
}

void CanvasPosTransition::Remap(platform::ReferenceMap& map) {
    map(rect);
}

void CanvasPosTransition::Show() {
    if (!rect) return;
    rect->gameObject().SetActive(true);
    MoveTo(*rect, pos_show, DURATION).SetEase(platform::Ease::OutCubic).SetSnapping();
}

void CanvasPosTransition::Hide() {
    if (!rect) return;
    // Guards the completion callback against this component being destroyed during the slide.
    platform::Ref<CanvasPosTransition> self(this);
    MoveTo(*rect, pos_hide, DURATION).SetEase(platform::Ease::InCubic).SetSnapping().OnComplete([self] {
        if (self) self->OnHide();
    });
}

void CanvasPosTransition::OnHide() {
    if (rect) rect->gameObject().SetActive(false);
}

}  // namespace game
