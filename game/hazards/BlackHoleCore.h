#pragma once
// The core of a black hole: whatever enters it is thrown forward, by up to half a view width,
// to a random height well inside the view. A hero that lands inside blocks dies, shield or not.

#include <memory>

#include "platform/core/Component.h"

namespace platform {
class AudioClip;
}

namespace game {

class BlackHoleCore : public platform::ComponentT<BlackHoleCore> {
public:
    std::shared_ptr<platform::AudioClip> sound_warp;

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
};

}  // namespace game
