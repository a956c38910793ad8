#include "game/hazards/LaserMultiTurret.h"

#include <cmath>

#include "game/hazards/HazardClock.h"
#include "game/hazards/HazardTrace.h"
#include "game/hazards/LaserTurret.h"
#include "game/level/BlockChunk.h"
#include "game/level/View.h"
#include "game/music/SoundManager.h"
#include "platform/core/Host.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {
platform::Vec2 Rotated(platform::Vec2 v, float degrees) {
    const float a = degrees * platform::kDeg2Rad, c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

void LaserMultiTurret::Awake() {
    fireRate = LaserTurret::DrawFireRate(BlockChunk::LEVEL, 2.0f);
    lastFire = 0;
    layer.Reset(platform::FindObject("layer_ticle"));
}

void LaserMultiTurret::Start() {
    transform().SetLocalRotation(r);
    hazard_trace::Spawn("LaserMultiTurret", transform().position());
}

void LaserMultiTurret::Update() {
    if (!hazards::Active()) return;
    myTime += platform::Time::deltaTime();
    if (myTime - lastFire < fireRate) return;
    const float a = r + speed_w;
    r = a > 360 ? a - 360 : (a < -360 ? a + 360 : a);
    platform::Tween::LocalRotate(transform(), r, 0.2f).OnComplete([this] { Shoot(); });
    lastFire = myTime;
}

void LaserMultiTurret::Shoot() {
    const platform::Vec3 at = transform().position();
    platform::Transform* parent = layer ? &layer->transform() : nullptr;
    for (size_t i = 0; i < origin.size(); ++i) {
        platform::Vec2 offset = Rotated(origin[i].xy(), r);
        platform::Vec2 d = Rotated(i < direction.size() ? direction[i] : platform::Vec2{}, r);
        if (laserBullet)
            platform::Instantiate(*laserBullet, {at.x + offset.x, at.y + offset.y, at.z + origin[i].z},
                                  LaserTurret::ComputeAngle(d), parent);
    }
    platform::Trace::Current().Emit("shot",
                                    {{"turret", "LaserMultiTurret"}, {"angle", r}, {"x", at.x}, {"y", at.y}});
    if (std::fabs(at.x - view::CameraX()) < view::HorzExtent())
        if (SoundManager* s = SoundManager::instance()) s->PlaySingle(sound_shoot);
}

}  // namespace game
