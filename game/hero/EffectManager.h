#pragma once
// Placeholder for the effect manager: the calls the heroes make, doing nothing yet.

#include "game/flow/FindOnce.h"

namespace game {

class EffectManager : public platform::ComponentT<EffectManager> {
public:
    static inline platform::Ref<EffectManager> _instance;
    static EffectManager* instance() { return FindOnce(_instance); }
    void AddAccelEffect(int mark) {}
    void AddGotOneEffect(platform::Vec3 position) {}
};

}  // namespace game
