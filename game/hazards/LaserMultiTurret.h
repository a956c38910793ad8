#pragma once
// A turret with several fixed barrels that turns by a fixed step before each volley and fires
// from every barrel at once when the turn ends. Faster with the level; its clock stops while
// the run is not live or enemies are frozen.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {
class AudioClip;
}

namespace game {

class LaserMultiTurret : public platform::ComponentT<LaserMultiTurret> {
public:
    // --- Settings (template) ---
    platform::Ref<platform::GameObject> laserBullet;
    std::vector<platform::Vec2> direction;  // each barrel's shot direction, unrotated frame
    std::vector<platform::Vec3> origin;     // each barrel's muzzle offset, unrotated; one per barrel
    float speed_w = 0;                      // degrees turned before each volley (may be negative)
    std::shared_ptr<platform::AudioClip> sound_shoot;

    // --- State ---
    float r = 0;  // current rotation, degrees
    float fireRate = 0;
    float lastFire = 0;
    platform::Ref<platform::GameObject> layer;
    float myTime = 0;

    // --- Hooks ---
    void Awake() override;
    void Start() override;
    void Update() override;

    // --- Operations ---
    void Shoot();
};

}  // namespace game
