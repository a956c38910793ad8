#pragma once
// Placeholder for the hero manager: the respawn the game manager calls after a continue.

#include "game/flow/FindOnce.h"

namespace game {

class HeroManager : public platform::ComponentT<HeroManager> {
public:
    static inline platform::Ref<HeroManager> _instance;
    static HeroManager* instance() { return FindOnce(_instance); }
    void FirstSpawn(bool isInmune = true) {}
};

}  // namespace game
