#pragma once
// Replays its object's particle emitter each time the object is enabled again; the first
// enabling, which comes with the object's creation, plays nothing.

#include "platform/core/Component.h"

namespace game {

class ParticlesActivator : public platform::ComponentT<ParticlesActivator> {
public:
    bool flagIn = false;  // the object has been enabled before

    void OnEnable() override;
};

}  // namespace game
