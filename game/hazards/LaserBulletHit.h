#pragma once
// The flash where a laser bullet hit a hero: its ring grows five-fold and fades out over half
// a second, then the flash removes itself.

#include "platform/core/Component.h"

namespace game {

class LaserBulletHit : public platform::ComponentT<LaserBulletHit> {
public:
    void Start() override;
};

}  // namespace game
