/*
 * Shows and hides the ring with short scale and fade tweens, while _isUp tells the hero whether a
 * hit is absorbed. The flag changes at once and the tweens only follow, so a ring still fading out
 * protects no more.
 */
#include "game/hero/HeroShield.h"

#include "game/music/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {
// The accessors hold a raw pointer, so the sprite has to outlive the 0.3 s fade.
void FadeTo(platform::SpriteRenderer& sr, float alpha, platform::Ease ease) {
    platform::SpriteRenderer* s = &sr;
    platform::Tween::Fade(sr, [s] { return s->color.a; }, [s](float a) { s->color.a = a; }, alpha, 0.3f).SetEase(ease);
}
}  // namespace

void HeroShield::Awake() {
    sr.Reset(gameObject().GetComponent<platform::SpriteRenderer>());
    transform().SetLocalScale({0, 0, 1});
    rotation = {0, 0, 0.5f};
}

void HeroShield::Update() {
    // Per frame, so the spin follows the frame rate.
    transform().Rotate(rotation.z);
}

void HeroShield::ShieldUp() {
    if (_isUp) return;
    _isUp = true;
    // Scale and alpha are set afresh because ShieldDown leaves the ring at 1.3 and transparent.
    transform().SetLocalScale({0.7f, 0.7f, 1});
    platform::Tween::Scale(transform(), {1, 1, 1}, 0.3f).SetEase(platform::Ease::OutCubic);
    if (sr) {
        sr->color.a = 0;
        FadeTo(*sr, 1, platform::Ease::OutCubic);
    }
}

void HeroShield::ShieldDown() {
    // A second call while down would replay the burst and the sound.
    if (!_isUp) return;
    _isUp = false;
    transform().SetLocalScale({0.8f, 0.8f, 1});
    platform::Tween::Scale(transform(), {1.3f, 1.3f, 1}, 0.3f).SetEase(platform::Ease::InCubic);
    if (sr) FadeTo(*sr, 0, platform::Ease::InCubic);
    // The ring breaks: its shards fly off as it fades.
    if (auto* shards = gameObject().GetComponentInChildren<platform::ParticleSystem>(true)) shards->Emit(14);
    if (SoundManager* s = SoundManager::instance()) s->PlaySingle(sound_shield_down);
}

bool HeroShield::TakeHit() {
    if (!_isUp) return false;
    ShieldDown();
    return true;
}

}  // namespace game
