#pragma once
// A force field on a child of the hero: while up, its point effector pulls nearby particles in.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class PointEffector2D;
}

namespace game {

class HeroMagnet : public platform::ComponentT<HeroMagnet> {
public:
    bool _isUp = false;
    platform::Ref<platform::PointEffector2D> pe;  // on this object; strength and area are template settings

    void Awake() override;

    void MagnetUp();
    void MagnetDown();

private:
    void SetField(bool on);
};

}  // namespace game
