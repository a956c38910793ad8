/*
 * Eases level up while hazards are frozen and down afterwards, and uses it as the opacity of both
 * frost and countdown.
 */
#include "game/frontend/FreezeCue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/flow/TimeManager.h"
#include "game/hazards/HazardClock.h"
#include "game/music/FlashSafety.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace game {

void FreezeCue::Remap(platform::ReferenceMap& map) {
    map(frost);
    map(countdown);
}

void FreezeCue::Update() {
    bool frozen = hazards::Frozen();
    TimeManager* tm = TimeManager::instance();
    float left = tm ? tm->secondsToReset() : 0;
    float dt = platform::Time::unscaledDeltaTime();
    // Full frost takes a quarter of a second, clearing a third.
    level = std::clamp(level + (frozen ? dt * 4 : -dt * 3), 0.0f, 1.0f);
    float a = level;
    if (frozen && left < 2) {
        float depth = flash_safety::ReduceFlashing() ? 0.15f : 0.4f;
        // At left = 1/3 the cosine is -1 and a keeps its value; at 2/3 it is 1 and a falls to 0.6
        // of it.
        a *= 1 - depth * (0.5f + 0.5f * std::cos(left * 3.14159265f * 3));  // 1.5 pulses a second
    }
    if (frost) frost->color.a = a;
    if (countdown) {
        // Rounded up, so 1.2 s left reads 2.
        countdown->text =
            frozen && left > 0 ? "FROZEN " + std::to_string(static_cast<int>(std::ceil(left))) : "";
        countdown->color.a = level;
    }
}

}  // namespace game
