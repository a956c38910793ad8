#include "game/flow/TimeManager.h"

#include "game/flow/FindOnce.h"

namespace game {

TimeManager* TimeManager::instance() { return FindOnce(_instance); }

void TimeManager::SetEnemyTimeScale(float val, float dur) {
    _enemyTimeScale = val;
    CancelInvoke("ResetEnemyTimeScale");
    if (dur != 0) Invoke("ResetEnemyTimeScale", dur);
}

void TimeManager::ResetEnemyTimeScale() { SetEnemyTimeScale(1, 0); }

void TimeManager::OnMessage(std::string_view name) {
    if (name == "ResetEnemyTimeScale") ResetEnemyTimeScale();
}

}  // namespace game
