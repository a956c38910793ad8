#pragma once
// A pick-up item. The first live hero to touch it applies its effect (magnet, shield, freeze
// of all enemies, a new song or a new skin), leaves a pick ring where it was, and the item
// goes on its next frame.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace platform {
class AudioClip;
}

namespace game {

enum class TypePowerup : int { Magnet = 0, Shield = 1, Freeze = 2, Song = 3, Skin = 4 };

class Powerup : public platform::ComponentT<Powerup> {
public:
    // --- Settings (template) ---
    TypePowerup type = TypePowerup::Magnet;
    std::shared_ptr<platform::AudioClip> sound_pick;
    platform::Ref<platform::GameObject> pick_effect;  // carries a PowerupPickEffect

    bool isDead() const { return _isDead; }
    void isDead(bool dead) { _isDead = dead; }

    void Update() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    static const char* TypeName(TypePowerup t);

private:
    void Apply();
    bool _isDead = false;
};

}  // namespace game
