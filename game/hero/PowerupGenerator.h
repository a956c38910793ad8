#pragma once
// Decides which power-up, if any, a circling spikle guards: at most one ordinary power-up per
// block chunk and at most one collection power-up (a new song or skin) per scene load.

#include <vector>

#include "game/flow/FindOnce.h"
#include "platform/core/GameObject.h"

namespace game {

class PowerupGenerator : public platform::ComponentT<PowerupGenerator> {
public:
    static inline platform::Ref<PowerupGenerator> _instance;
    static PowerupGenerator* instance() { return FindOnce(_instance); }

    // --- Settings (scene) ---
    std::vector<platform::Ref<platform::GameObject>> powerups;    // the ordinary kinds
    std::vector<platform::Ref<platform::GameObject>> collection;  // [0] skin, [1] song

    // --- State ---
    int last_count = 0;           // chunk count at which the last ordinary power-up was given
    bool flag_collection = true;  // a collection power-up may still be given in this scene

    void Start() override;

    // A new power-up at the origin, unparented, or none.
    platform::GameObject* GetPowerup();

private:
    platform::GameObject* GetCollection();
    platform::GameObject* GetPow();
    platform::GameObject* Make(const platform::Ref<platform::GameObject>& t);
};

}  // namespace game
