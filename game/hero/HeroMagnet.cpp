#include "game/hero/HeroMagnet.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PointEffector2D.h"
#include "platform/render/SpriteRenderer.h"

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
    pulls.clear();
    for (int i = 0; i < transform().childCount(); ++i)
        if (auto* sr = transform().GetChild(i)->gameObject().GetComponent<platform::SpriteRenderer>())
            pulls.emplace_back(sr);
    SetField(false);
}

void HeroMagnet::Update() {
    // Each ring closes from four balls wide to the ball in 0.8 s of game time, brightest on the
    // way; the rings take turns. Game time, so they stop with a pause.
    constexpr float kPeriod = 0.8f;
    float now = platform::Time::time();
    for (size_t i = 0; i < pulls.size(); ++i) {
        platform::SpriteRenderer* sr = pulls[i].get();
        if (!sr) continue;
        float phase =
            std::fmod(now / kPeriod + static_cast<float>(i) / static_cast<float>(pulls.size()), 1.0f);
        float k = 4.0f - 3.2f * phase;
        sr->transform().SetLocalScale({k, k, 1});
        sr->color.a = _isUp ? 0.55f * std::sin(phase * 3.14159265f) : 0;
    }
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
