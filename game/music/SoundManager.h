#pragma once
// Placeholder for the sound manager: the operations the game calls, doing nothing yet.

#include <memory>

#include "game/flow/Singleton.h"

namespace platform {
class AudioClip;
}

namespace game {

class SoundManager : public platform::ComponentT<SoundManager, Singleton<SoundManager>> {
public:
    static SoundManager* instance() { return Instance(); }
    void PlayMusic(const std::shared_ptr<platform::AudioClip>&) {}
    void PlaySingle(const std::shared_ptr<platform::AudioClip>&) {}
    void FadeMusic(float) {}
};

}  // namespace game
