#include "game/hazards/Spikle.h"

#include <algorithm>
#include <cmath>

#include "game/flow/TimeManager.h"
#include "game/hazards/HazardTrace.h"
#include "game/hazards/SpiklePath.h"
#include "game/hero/PowerupGenerator.h"
#include "game/level/BlockChunk.h"
#include "game/music/BeatDetection.h"
#include "game/music/FlashSafety.h"
#include "platform/core/Host.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {
bool Frozen() {
    TimeManager* t = TimeManager::instance();
    return t && t->enemyTimeScale() == 0;
}
}  // namespace

float Spikle::PingPong(float aValue, float aMin, float aMax) {
    float l = aMax - aMin;
    float c = aValue - std::floor(aValue / (2 * l)) * (2 * l);
    c = std::clamp(c, 0.0f, 2 * l);
    return aMin + (l - std::fabs(c - l));
}

platform::Transform* Spikle::Visual() const {
    return transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
}

void Spikle::Awake() {
    circle_rad = path_size;
    speed = std::min(100.0f + 2.0f * static_cast<float>(BlockChunk::LEVEL), 200.0f);
    left_right_path = {platform::Vec2{-path_size, 0}, platform::Vec2{path_size, 0}};
    up_down_path = {platform::Vec2{0, -path_size}, platform::Vec2{0, path_size}};
    cc.Reset(gameObject().GetComponent<platform::CircleCollider2D>());
}

void Spikle::Start() {
    origin = transform().position();
    platform::Transform* chunk = transform().parent();
    if (behav != SpikleBehav::Static && spikle_path_pref) {
        platform::GameObject& p = platform::Instantiate(*spikle_path_pref, origin, 0, chunk);
        path.Reset(&p);
        if (SpiklePath* sp = p.GetComponent<SpiklePath>()) {
            sp->behav = behav;
            sp->circle_rad = circle_rad;
            if (behav == SpikleBehav::LeftRight)
                sp->line_path.assign(left_right_path.begin(), left_right_path.end());
            if (behav == SpikleBehav::UpDown) sp->line_path.assign(up_down_path.begin(), up_down_path.end());
        }
    }
    if (behav == SpikleBehav::Circle) {
        PowerupGenerator* gen = PowerupGenerator::instance();
        if (platform::GameObject* pow = gen ? gen->GetPowerup() : nullptr) {
            pow->transform().SetParent(chunk, true);
            pow->transform().SetPosition(transform().position());
            hazard_trace::PowerupGiven(*pow);
        }
    }
    hazard_trace::Spawn("Spikle", transform().position(), {{"behav", static_cast<int>(behav)}});
    // Stands on its path from the first frame, frozen or not.
    Update();
}

void Spikle::Update() {
    if (_isDead) {
        Die();
        return;
    }
    platform::Transform* visual = Visual();
    if (BeatDetection::THEKICK == 2 && visual && !platform::Tweens::IsTweening(*visual)) {
        if (!flash_safety::ReduceFlashing()) {
            platform::Tween::PunchScale(*visual, {s, s, s}, d, v, e);
        } else if (platform::Time::time() - lastPunch_ >= calm_gap) {
            const float c = s * calm_depth;
            platform::Tween::PunchScale(*visual, {c, c, c}, d, v, e);
            lastPunch_ = platform::Time::time();
        }
    }
    // The very first update always moves on, so a spikle made during a freeze stands at its start.
    if (Frozen() && myTime != 0) return;
    myTime += platform::Time::deltaTime();
    const float t = myTime;
    switch (behav) {
        case SpikleBehav::Circle: {
            float theta = t * speed / circle_rad;
            // The phase wraps at 360 radians (not 2π): the spikle then jumps back to the top.
            theta = std::clamp(theta - std::floor(theta / 360.0f) * 360.0f, 0.0f, 360.0f);
            transform().SetPosition(
                {origin.x + circle_rad * std::sin(theta), origin.y + circle_rad * std::cos(theta), origin.z});
            break;
        }
        case SpikleBehav::LeftRight:
            transform().SetPosition(
                {origin.x + PingPong(t * speed, -path_size, path_size), origin.y, origin.z});
            break;
        case SpikleBehav::UpDown:
            transform().SetPosition(
                {origin.x, origin.y + PingPong(t * speed, -path_size, path_size), origin.z});
            break;
        case SpikleBehav::Static:
            break;
    }
}

void Spikle::Die() {
    if (!flagDead) return;
    flagDead = false;
    // Heroes pass through from now on.
    if (cc) cc->SetIsTrigger(true);
    platform::Tween::Scale(transform(), {0, 0, 0}, 0.3f).SetEase(platform::Ease::InCubic);
}

}  // namespace game
