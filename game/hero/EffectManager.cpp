#include "game/hero/EffectManager.h"

#include <algorithm>
#include <cmath>

#include "game/hero/ShockRing.h"
#include "game/music/FlashSafety.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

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

void EffectManager::AddDeathEffect(platform::Vec3 position, platform::Color color, float grow) {
    AddRing(position, color, grow);
    Shake(shakeStrength * std::clamp(grow, 0.5f, 1.5f));
}

void EffectManager::AddRing(platform::Vec3 position, platform::Color color, float size) {
    if (!ring_pref) return;
    platform::GameObject& ring =
        platform::Instantiate(*ring_pref, position, 0, layer ? &layer->transform() : nullptr);
    ring.SetActive(true);
    if (auto* sr = ring.GetComponent<platform::SpriteRenderer>()) sr->color = color;
    if (auto* r = ring.GetComponent<ShockRing>()) {
        r->fromScale *= size;
        r->toScale *= size;
    }
}

void EffectManager::Shake(float strength) {
    // Halved for players who asked for calmer pictures.
    if (flash_safety::ReduceFlashing()) strength *= 0.5f;
    shakeAmp = std::max(shakeAmp * shakeLeft / shakeTime, strength);
    shakeLeft = shakeTime;
}

void EffectManager::LateUpdate() {
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return;
    if (shakeLeft <= 0) {
        cam->shake = {};
        return;
    }
    // Real time, so a pause or the last death's slow-down still ends the shake on time; a fixed
    // pattern of two sines, so no random draw is spent on it.
    shakeLeft = std::max(0.0f, shakeLeft - platform::Time::unscaledDeltaTime());
    float k = shakeAmp * shakeLeft / shakeTime;
    float t = platform::Time::realtimeSinceStartup();
    cam->shake = {k * std::sin(t * 71.0f), k * std::cos(t * 53.0f)};
}

void EffectManager::OnDisable() {
    if (platform::Camera* cam = platform::Camera::main()) cam->shake = {};
}

void EffectManager::Emit() {
    if (arrow_particles) arrow_particles->Emit(1);
}

}  // namespace game
