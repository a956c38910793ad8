#include "game/frontend/PichButton.h"

#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"

namespace game {

void PichButton::Awake() {
    auto* button = gameObject().GetComponent<platform::Button>();
    if (!button) return;
    button_.Reset(button);
    platform::Ref<PichButton> self(this);
    token_ = button->onClick.Subscribe([self] {
        if (self) self->OnClicke();
    });
}

void PichButton::OnDestroy() {
    if (auto* button = static_cast<platform::Button*>(button_.get())) button->onClick.Unsubscribe(token_);
}

// A punch still running is finished first: punching from a swollen scale would leave the
// button that size. Real time: the pause button is pressed just before the game time stops.
void PichButton::OnClicke() {
    platform::Tweens::Kill(transform(), true);
    platform::Tween::PunchScale(transform(), {0.3f, 0.3f, 0.3f}, 0.2f, 15, 1).SetUpdate(true);
}

}  // namespace game
