#pragma once
// The marker where a hero crossed a goal line: it rises 60 units over a second and fades out
// in the second half of it, then removes itself.

#include "platform/core/Component.h"

namespace game {

class GotOneEffect : public platform::ComponentT<GotOneEffect> {
public:
    void Start() override;
};

}  // namespace game
