/*
 * Keeps the enemy time scale together with a delayed message that restores it to 1. resetAt_
 * mirrors that message's due time for the countdown, so both are changed together.
 */
#include "game/flow/TimeManager.h"

#include "game/flow/FindOnce.h"
#include "platform/core/Time.h"

namespace game {

TimeManager* TimeManager::instance() { return FindOnce(_instance); }

void TimeManager::SetEnemyTimeScale(float val, float dur) {
    _enemyTimeScale = val;
    // Otherwise an older timer would cut a newer effect short: 3 seconds set at 10 and again at 12
    // must end at 15, not 13.
    CancelInvoke("ResetEnemyTimeScale");
    if (dur != 0) Invoke("ResetEnemyTimeScale", dur);
    resetAt_ = dur != 0 ? platform::Time::timeAsDouble() + dur : -1;
}

float TimeManager::secondsToReset() const {
    if (resetAt_ < 0) return 0;
    double left = resetAt_ - platform::Time::timeAsDouble();
    return left > 0 ? static_cast<float>(left) : 0;
}

void TimeManager::ResetEnemyTimeScale() { SetEnemyTimeScale(1, 0); }

void TimeManager::OnMessage(std::string_view name) {
    if (name == "ResetEnemyTimeScale") ResetEnemyTimeScale();
}

}  // namespace game
