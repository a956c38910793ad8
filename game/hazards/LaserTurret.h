#pragma once
// A turret with one barrel. Before each shot it picks one of three aim directions at random
// (left, straight, right on the side its template faces), turns the barrel there and fires a
// bullet when the turn ends. Faster with the level; its clock stops while the run is not live
// or enemies are frozen.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace platform {
class AudioClip;
}

namespace game {

class LaserTurret : public platform::ComponentT<LaserTurret> {
public:
    // --- Settings (template) ---
    platform::Ref<platform::GameObject> cannon;       // the barrel; its graphic points along local +y
    platform::Ref<platform::GameObject> laserBullet;  // the bullet template
    platform::Vec2 direction{0, 1};                   // y set by the template; x redrawn before every shot
    platform::Vec3 origin{0, 0, 0};                   // muzzle offset in world axes (not rotated)
    std::shared_ptr<platform::AudioClip> sound_shoot;

    // --- State ---
    float r = 0;                                // aim angle, degrees, 0 = +x, counter-clockwise
    float fireRate = 0;                         // seconds between shots, drawn at creation
    float lastFire = 0;                         // myTime at the last shot
    platform::Ref<platform::GameObject> layer;  // parent of the bullets: "layer_ticle"
    float myTime = 0;                           // the turret's own clock

    // --- Hooks ---
    void Awake() override;
    void Start() override;
    void Update() override;

    // The barrel is part of the copied tree; the bullet template and the layer are not.
    void Remap(platform::ReferenceMap& map) override { map(cannon); }

    // --- Operations ---
    void Shoot();

    // Unsigned angle in [0, 360) from +x to d, measured counter-clockwise; 0 for a zero vector.
    static float ComputeAngle(platform::Vec2 d);
    // Uniform bounds of the firing interval at `level`: lower max(2 - x, 0.5), upper
    // max(4 - x, upperFloor), with x = level × 0.05.
    static float DrawFireRate(int level, float upperFloor);
};

}  // namespace game
