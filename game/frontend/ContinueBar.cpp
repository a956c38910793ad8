/*
 * Moves the bar from v0 to v1 as t goes from 0 to 1, then presses the offer's close button through
 * GuiManager, which clears counting beforehand when the player answers.
 */
#include "game/frontend/ContinueBar.h"

#include "game/frontend/GuiManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"

namespace game {

void ContinueBar::Awake() {
    rect.Reset(gameObject().GetComponent<platform::UiRect>());
    v0 = {0, 0};
    v1 = {rect ? -rect->sizeDelta.x : 0.0f, 0};
}

void ContinueBar::Remap(platform::ReferenceMap& map) {
    map(rect);
}

void ContinueBar::OnEnable() {
    if (!flagIn) {
        flagIn = true;
        return;
    }
    counting = true;
    if (rect) rect->anchoredPosition = {0, 0};  // t is not reset: one offer per run
}

void ContinueBar::Update() {
    if (!counting) return;
    // At DURATION 5, 2.5 s bring t to 0.5, so a bar 400 wide stands at x = -200.
    t += platform::Time::deltaTime() / DURATION;
    float k = platform::mathf::Clamp01(t);
    v = {v0.x + (v1.x - v0.x) * k, v0.y + (v1.y - v0.y) * k};
    if (rect) rect->anchoredPosition = v;
    if (t >= 1) {
        counting = false;
        if (GuiManager* gui = GuiManager::instance()) gui->OnButtonClick("btn-continue-close");
    }
}

}  // namespace game
