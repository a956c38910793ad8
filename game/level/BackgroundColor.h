#pragma once
// A background sprite whose colour changes at random intervals among a set of colours; in game
// pieces (`inGame`) keep the colour drawn at creation. Sprites in its children (a backdrop's
// soft edge) take the same colour.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class BackgroundColor : public platform::ComponentT<BackgroundColor> {
public:
    // --- Settings (scene) ---
    std::vector<platform::Color> colors;
    float minRate = 10;  // seconds between two changes, at least
    float maxRate = 20;  // and at most
    bool inGame = false;

    // --- State ---
    platform::Ref<platform::SpriteRenderer> sr;
    std::vector<platform::Ref<platform::SpriteRenderer>> followers;  // child sprites coloured with sr
    float fireRate = 0;  // time until the next change
    float lastFire = 0;  // myTime at the last change
    float myTime = 0;    // game time counted by this component

    void Awake() override;
    void Update() override;

private:
    platform::Color Pick() const;
    void SetColor(platform::Color c);
};

}  // namespace game
