/*
 * Animates the alpha of the object's CanvasGroup: OnEnable fades it in, and Hide fades it out
 * before deactivating the object. That deactivation lets the next activation trigger OnEnable
 * again.
 */
#include "game/frontend/CanvasTransition.h"

#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

void CanvasTransition::Awake() {
    canvas.Reset(gameObject().GetComponent<platform::CanvasGroup>());
}

void CanvasTransition::Remap(platform::ReferenceMap& map) {
    map(canvas);
}

void CanvasTransition::OnEnable() {
    if (!flagIn) {
        flagIn = true;
        return;
    }
    if (!canvas) return;
    // Starts from transparent, since the previous Hide or the scene may have left another alpha.
    canvas->alpha = 0;
    canvas->Fade(1, DURATION).SetEase(platform::Ease::OutCubic).SetUpdate(true);
}

void CanvasTransition::OnMessage(std::string_view name) {
    if (name == "Hide") Hide();
}

void CanvasTransition::Hide() {
    // With no group there is nothing to fade, so the object is hidden at once.
    if (!canvas) {
        OnHide();
        return;
    }
    platform::Ref<CanvasTransition> self(this);
    canvas->Fade(0, DURATION).SetEase(platform::Ease::InCubic).SetUpdate(true).OnComplete([self] {
        if (self) self->OnHide();
    });
}

void CanvasTransition::OnHide() {
    gameObject().SetActive(false);
}

}  // namespace game
