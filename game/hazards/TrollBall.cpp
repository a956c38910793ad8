#include "game/hazards/TrollBall.h"

#include "game/flow/TimeManager.h"
#include "game/hazards/HazardTrace.h"
#include "game/level/View.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

void TrollBall::Start() {
    body.Reset(gameObject().GetComponent<platform::Rigidbody2D>());
    if (body) gravitity = body->gravityScale();
    hazard_trace::Spawn("TrollBall", transform().position());
}

void TrollBall::Update() {
    if (view::LeftBehind(transform().position().x, SIZE.x * 0.5f)) {
        platform::Destroy(gameObject());
        return;
    }
    if (!body) return;
    TimeManager* tm = TimeManager::instance();
    if (tm && tm->enemyTimeScale() == 0) {
        if (body->gravityScale() != 0) body->SetGravityScale(0);
        // Every frame of the freeze, so the ball hangs still.
        body->SetVelocity({0, 0});
    } else if (body->gravityScale() == 0) {
        body->SetGravityScale(gravitity);
    }
}

}  // namespace game
