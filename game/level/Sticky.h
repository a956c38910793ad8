#pragma once
// A slow, endless wobble of a piece's picture (its first child).

#include "platform/core/Component.h"

namespace game {

class Sticky : public platform::ComponentT<Sticky> {
public:
    void Awake() override;
};

}  // namespace game
