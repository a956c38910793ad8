#pragma once
// The ring that opens where a power-up was taken: it grows fifteenfold and fades over a second,
// then goes.

#include "platform/core/Component.h"

namespace game {

class PowerupPickEffect : public platform::ComponentT<PowerupPickEffect> {
public:
    void Start() override;
};

}  // namespace game
