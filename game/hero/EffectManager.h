#pragma once
// Spawns the short effects of a run: the flash where a laser bullet hits, the marker where a
// hero crosses a goal line, and the acceleration arrow when a speed cap rises, once per goal
// line however many heroes speed up on it.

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

    // --- State ---
    platform::Ref<platform::ParticleSystem> arrow_particles;  // of the object "ArrowParticles"
    platform::Ref<platform::GameObject> layer;                // "layer_ticle": parent of the effects
    int goal_mark = -1;                                       // goal line mark of the last arrow

    static inline platform::Ref<EffectManager> _instance;
    static EffectManager* instance() { return FindOnce(_instance); }

    // --- Hooks ---
    void Awake() override;

    // --- Operations ---
    void AddBulletHitEffect(platform::Vec3 position);
    void AddGotOneEffect(platform::Vec3 position);
    void AddAccelEffect(int mark);
    void Emit();
};

}  // namespace game
