#include "game/hazards/LaserBullet.h"

#include <cmath>

#include "game/flow/CameraFollow.h"
#include "game/hazards/HazardClock.h"
#include "game/hero/EffectManager.h"
#include "game/hero/Hero.h"
#include "game/level/View.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/TrailRenderer.h"

namespace game {

void LaserBullet::Awake() {
    if (auto* trail = gameObject().GetComponent<platform::TrailRenderer>()) {
        trail->sortingLayerName = "Items";
        trail->sortingOrder = 0;
    }
}

void LaserBullet::OnEnable() {
    live_.push_back(this);
}

void LaserBullet::OnDisable() {
    std::erase(live_, this);
}

void LaserBullet::Update() {
    const platform::Vec3 p = transform().position();
    CameraFollow* cf = CameraFollow::instance();
    const float vert = cf ? cf->camVertExtent() : 320.0f;
    const float margin = SIZE.x;
    // The vertical bounds are absolute heights: the level never scrolls vertically.
    if (p.y - margin > vert || view::CameraX() > p.x + margin * 0.5f + view::HorzExtent() ||
        p.y + margin < -vert) {
        platform::Destroy(gameObject());
        return;
    }
    if (_isDead) {
        platform::Destroy(gameObject());
        return;
    }
    if (hazards::Frozen()) return;
    const float a = transform().rotation() * platform::kDeg2Rad;
    const float step = speed * platform::Time::deltaTime();
    const platform::Vec3 np{p.x + std::cos(a) * step, p.y + std::sin(a) * step, p.z};
    transform().SetPosition(np);
    // Heroes move only by physics, which left the world in step with them: no sync needed.
    platform::PhysicsWorld& w = platform::PhysicsWorld::Of(platform::Host::Current());
    const bool sync = w.autoSyncTransforms();
    w.SetAutoSyncTransforms(false);
    static const int heroMask = platform::LayerMask::GetMask({"Hero"});
    platform::Collider2D* c = w.OverlapPoint(np.xy(), heroMask);
    w.SetAutoSyncTransforms(sync);
    if (!c) return;
    Hero* hero = c->gameObject().GetComponent<Hero>();
    if (!hero) return;
    _isDead = true;
    hero->TakeHit(false, gameObject().name());
    if (EffectManager* e = EffectManager::instance()) e->AddBulletHitEffect(np);
}

}  // namespace game
