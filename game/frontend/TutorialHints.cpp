#include "game/frontend/TutorialHints.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/level/View.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Prefs.h"
#include "platform/render/TextRenderer.h"

namespace game {

void TutorialHints::Start() {
    shown = !botPlays && platform::Host::HasCurrent() &&
            platform::Host::Current().prefs().GetInt(kSeenKey, 0) == 0;
    lines.clear();
    for (platform::TextRenderer* t : gameObject().GetComponentsInChildren<platform::TextRenderer>(true)) {
        lines.emplace_back(t);
        t->color.a = 0;
    }
    if (!shown) gameObject().SetActive(false);
}

void TutorialHints::Update() {
    GameManager* gm = GameManager::instance();
    const std::string state = gm ? gm->state() : std::string();
    bool inRun = state == "Waiting" || state == "Live";
    if (gm && gm->score > 0 && !stored) {
        stored = true;
        platform::Host::Current().prefs().SetInt(kSeenKey, 1);
        platform::Host::Current().prefs().Save();
    }
    // Each line fades in as it comes into view from the right and out as it passes the view's
    // middle, so one line at a time reads.
    float cam = view::CameraX(), half = view::HorzExtent();
    for (auto& ref : lines) {
        platform::TextRenderer* t = ref.get();
        if (!t) continue;
        float x = t->transform().position().x;
        float in = std::clamp((cam + half - x) / 240.0f, 0.0f, 1.0f);
        float out = std::clamp((x - (cam - half * 0.1f)) / 240.0f, 0.0f, 1.0f);
        t->color.a = inRun ? std::min(in, out) : 0;
    }
}

}  // namespace game
