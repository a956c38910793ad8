#pragma once
// Spawns the short effects of a run: the flash where a laser bullet hits, the marker where a
// hero crosses a goal line, and the acceleration arrow when a speed cap rises, once per goal
// line however many heroes speed up on it. A ball's death also spreads a ring in its colour and
// shakes the picture (never the camera the game reads: only where the frame is drawn from).

#include "game/flow/FindOnce.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {
class ParticleSystem;
}

namespace game {

class EffectManager : public platform::ComponentT<EffectManager> {
public:
    // --- Settings (scene) ---
    platform::Ref<platform::GameObject> laser_hit_pref;  // a LaserBulletHit
    platform::Ref<platform::GameObject> got_one_pref;    // a GotOneEffect with a sprite
    platform::Ref<platform::GameObject> ring_pref;       // a ShockRing with a sprite
    float shakeStrength = 14;                            // world units at a grow-1 death
    float shakeTime = 0.3f;                              // real seconds

    // --- State ---
    platform::Ref<platform::ParticleSystem> arrow_particles;  // of the object "ArrowParticles"
    platform::Ref<platform::GameObject> layer;                // "layer_ticle": parent of the effects
    int goal_mark = -1;                                       // goal line mark of the last arrow
    float shakeLeft = 0;                                      // real seconds of shake to go
    float shakeAmp = 0;                                       // its strength, world units

    static inline platform::Ref<EffectManager> _instance;
    static EffectManager* instance() { return FindOnce(_instance); }

    // --- Hooks ---
    void Awake() override;
    // Sets the drawn picture's offset; after the camera has followed.
    void LateUpdate() override;
    void OnDisable() override;

    // --- Operations ---
    void AddBulletHitEffect(platform::Vec3 position);
    void AddGotOneEffect(platform::Vec3 position);
    void AddAccelEffect(int mark);
    void AddDeathEffect(platform::Vec3 position, platform::Color color, float grow);
    // A ring from `position` in `color`, `size` times a hero's.
    void AddRing(platform::Vec3 position, platform::Color color, float size);
    void Shake(float strength);
    void Emit();
};

}  // namespace game
