#pragma once
// A group of world sprites that belongs to a screen: each time it is shown it moves to the
// main camera (all three coordinates) and its sprites fade in.

#include "platform/core/Host.h"

namespace game {

class UiGameObject : public platform::ComponentT<UiGameObject> {
public:
    static constexpr float DURATION = 0.3f;

    void OnEnable() override;
};

}  // namespace game
