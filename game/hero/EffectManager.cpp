#include "game/hero/EffectManager.h"

#include "platform/core/Host.h"
#include "platform/core/Trace.h"
#include "platform/render/ParticleSystem.h"

namespace game {

namespace {
void TraceEffect(const char* kind) {
    platform::Trace& tr = platform::Trace::Current();
    if (tr.enabled()) tr.Emit("effect", {{"kind", kind}});
}
}  // namespace

void EffectManager::Awake() {
    if (platform::GameObject* o = platform::FindObject("ArrowParticles"))
        arrow_particles.Reset(o->GetComponent<platform::ParticleSystem>());
    layer.Reset(platform::FindObject("layer_ticle"));
}

void EffectManager::AddBulletHitEffect(platform::Vec3 position) {
    if (laser_hit_pref)
        platform::Instantiate(*laser_hit_pref, position, 0, layer ? &layer->transform() : nullptr);
    TraceEffect("LaserBulletHit");
}

void EffectManager::AddGotOneEffect(platform::Vec3 position) {
    if (got_one_pref)
        platform::Instantiate(*got_one_pref, position, 0, layer ? &layer->transform() : nullptr);
    TraceEffect("GotOneEffect");
}

void EffectManager::AddAccelEffect(int mark) {
    if (mark == goal_mark) return;
    goal_mark = mark;
    Emit();
    TraceEffect("ArrowParticles");
}

void EffectManager::Emit() {
    if (arrow_particles) arrow_particles->Emit(1);
}

}  // namespace game
