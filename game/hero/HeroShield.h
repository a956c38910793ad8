#pragma once
// A spinning ring on a child of the hero; while up it absorbs one ordinary hit.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class AudioClip;
class SpriteRenderer;
}  // namespace platform

namespace game {

class HeroShield : public platform::ComponentT<HeroShield> {
public:
    // --- Settings (template) ---
    std::shared_ptr<platform::AudioClip> sound_shield_down;

    // --- State ---
    bool _isUp = false;
    platform::Ref<platform::SpriteRenderer> sr;  // the ring, on this object
    platform::Vec3 rotation{0, 0, 0.5f};         // degrees turned per frame

    void Awake() override;
    void Update() override;

    void ShieldUp();
    void ShieldDown();
    // Takes the shield down when it is up; true when it absorbed the hit.
    bool TakeHit();
};

}  // namespace game
