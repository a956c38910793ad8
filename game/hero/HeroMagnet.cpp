#include "game/hero/HeroMagnet.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PointEffector2D.h"

namespace game {

// The field's area goes on and off with the effector: a switched-off field would only cost
// broad-phase work (a crowd of heroes means a crowd of large overlapping areas).
void HeroMagnet::SetField(bool on) {
    if (pe) pe->SetEnabled(on);
    for (platform::Collider2D* c : gameObject().GetComponents<platform::Collider2D>())
        if (c->isTrigger()) c->SetEnabled(on);
}

void HeroMagnet::Awake() {
    pe.Reset(gameObject().GetComponent<platform::PointEffector2D>());
    SetField(false);
}

void HeroMagnet::MagnetUp() {
    _isUp = true;
    SetField(true);
}

void HeroMagnet::MagnetDown() {
    _isUp = false;
    SetField(false);
}

}  // namespace game
