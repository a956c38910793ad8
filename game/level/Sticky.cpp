/*
 * Starts one looping scale shake on the first child when the piece wakes, with random length,
 * strength and randomness so that pieces differ.
 */
#include "game/level/Sticky.h"

#include <climits>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"

namespace game {

using platform::Random::Range;

void Sticky::Awake() {
    if (transform().childCount() == 0) return;
    float duration = Range(2.0f, 2.5f);
    float strength = Range(0.05f, 0.1f);
    float randomness = Range(60.0f, 80.0f);
    platform::Tween::ShakeScale(*transform().GetChild(0), duration, strength, 2, randomness).SetLoops(INT_MAX);
}

}  // namespace game
