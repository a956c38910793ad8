/*
 * Asks the managers afresh at each call: without a TimeManager nothing is frozen, and without a
 * GameManager nothing is active.
 */
#include "game/hazards/HazardClock.h"

#include "game/flow/GameManager.h"
#include "game/flow/TimeManager.h"

namespace game::hazards {

bool Frozen() {
    TimeManager* t = TimeManager::instance();
    return t && t->enemyTimeScale() == 0;
}

bool Active() {
    GameManager* gm = GameManager::instance();
    return gm && gm->running() && !Frozen();
}

}  // namespace game::hazards
