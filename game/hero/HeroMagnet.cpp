#include "game/hero/HeroMagnet.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PointEffector2D.h"

namespace game {

void HeroMagnet::Awake() {
    pe.Reset(gameObject().GetComponent<platform::PointEffector2D>());
    if (pe) pe->SetEnabled(false);
}

void HeroMagnet::MagnetUp() {
    _isUp = true;
    if (pe) pe->SetEnabled(true);
}

void HeroMagnet::MagnetDown() {
    _isUp = false;
    if (pe) pe->SetEnabled(false);
}

}  // namespace game
