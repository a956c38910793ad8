/*
 * Pins the hinge at the starting position and sets its motor speed once, then switches the motor
 * off and on as the enemy time scale reaches and leaves 0. Without a hinge joint, only the spawn
 * trace remains.
 */
#include "game/hazards/Cross.h"

#include <algorithm>

#include "game/flow/TimeManager.h"
#include "game/hazards/HazardTrace.h"
#include "game/level/BlockChunk.h"
#include "platform/core/GameObject.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

void Cross::Start() {
    j.Reset(gameObject().GetComponent<platform::HingeJoint2D>());
    body.Reset(gameObject().GetComponent<platform::Rigidbody2D>());
    if (j) {
        platform::Vec3 p = transform().position();
        j->SetConnectedAnchor({p.x, p.y});
        platform::JointMotor2D m = j->motor();
        // Level 10 gives a factor of 1.5, and from level 40 on it stays at 3. The change is made
        // on a copy, so SetMotor has to write it back.
        m.motorSpeed *= std::min(1.0f + 0.05f * static_cast<float>(BlockChunk::LEVEL), 3.0f);
        j->SetMotor(m);
    }
    hazard_trace::Spawn("Cross", transform().position());
}

void Cross::Update() {
    if (!j) return;
    TimeManager* tm = TimeManager::instance();
    bool frozen = tm && tm->enemyTimeScale() == 0;
    if (!frozen) {
        if (!j->useMotor()) j->SetUseMotor(true);
    } else if (j->useMotor()) {
        // Stops at once and stays free, without drive, until the freeze ends.
        if (body) body->SetAngularVelocity(0);
        j->SetUseMotor(false);
    }
}

}  // namespace game
