#pragma once
// A force field on a child of the hero: while up, its point effector pulls nearby particles in,
// and the ring sprites on its children close in on the ball, so the player sees the pull.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class PointEffector2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class HeroMagnet : public platform::ComponentT<HeroMagnet> {
public:
    bool _isUp = false;
    platform::Ref<platform::PointEffector2D> pe;  // on this object; strength and area are template settings
    std::vector<platform::Ref<platform::SpriteRenderer>> pulls;  // the closing rings, on the children

    void Awake() override;
    void Update() override;

    void MagnetUp();
    void MagnetDown();

private:
    void SetField(bool on);
};

}  // namespace game
