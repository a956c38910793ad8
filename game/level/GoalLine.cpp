/*
 * Numbers each line as it wakes, starting from 0, and destroys it once the view has passed.
 */
#include "game/level/GoalLine.h"

#include "game/level/View.h"
#include "platform/core/Host.h"

namespace game {

void GoalLine::Awake() {
    mark = LAST_MARK;
    LAST_MARK += 1;
}

void GoalLine::Update() {
    if (view::LeftBehind(transform().position().x, SIZE.x * 0.5f)) isDead = true;
    if (isDead) platform::Destroy(gameObject());
}

}  // namespace game
