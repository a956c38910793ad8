#include "game/hazards/LaserTurret.h"

#include <algorithm>
#include <cmath>

#include "game/hazards/HazardClock.h"
#include "game/hazards/HazardTrace.h"
#include "game/level/BlockChunk.h"
#include "game/level/View.h"
#include "game/music/SoundManager.h"
#include "platform/core/Host.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/tween/Tween.h"

namespace game {

float LaserTurret::ComputeAngle(platform::Vec2 d) {
    const float lengths = d.magnitude();  // |(1, 0)| is 1
    float a = 0;
    if (lengths >= 1e-15f) a = std::acos(std::clamp(d.x / lengths, -1.0f, 1.0f)) * platform::kRad2Deg;
    return d.y < 0 ? 360.0f - a : a;
}

float LaserTurret::DrawFireRate(int level, float upperFloor) {
    const float x = static_cast<float>(level) * 0.05f;
    return platform::Random::Range(std::max(2.0f - x, 0.5f), std::max(4.0f - x, upperFloor));
}

void LaserTurret::Awake() {
    fireRate = DrawFireRate(BlockChunk::LEVEL, 1.5f);
    lastFire = 0;
    layer.Reset(platform::FindObject("layer_ticle"));
}

void LaserTurret::Start() {
    r = ComputeAngle(direction);
    if (cannon) cannon->transform().SetLocalRotation(r - 90);
    hazard_trace::Spawn("LaserTurret", transform().position());
}

void LaserTurret::Update() {
    if (!hazards::Active()) return;
    myTime += platform::Time::deltaTime();
    if (myTime - lastFire < fireRate) return;
    direction.x = static_cast<float>(platform::Random::Range(-1, 2));
    r = ComputeAngle(direction);
    if (cannon) {
        platform::Tween::LocalRotate(cannon->transform(), r - 90, 0.2f).OnComplete([this] { Shoot(); });
    } else {
        Shoot();
    }
    lastFire = myTime;
}

void LaserTurret::Shoot() {
    const platform::Vec3 at = transform().position();
    if (laserBullet)
        platform::Instantiate(*laserBullet, at + origin, r, layer ? &layer->transform() : nullptr);
    platform::Trace::Current().Emit("shot",
                                    {{"turret", "LaserTurret"}, {"angle", r}, {"x", at.x}, {"y", at.y}});
    if (std::fabs(at.x - view::CameraX()) < view::HorzExtent())
        if (SoundManager* s = SoundManager::instance()) s->PlaySingle(sound_shoot);
}

}  // namespace game
