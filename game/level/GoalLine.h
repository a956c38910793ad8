#pragma once
// A full-height marker, one every 2000 units of camera travel. A hero crossing it scores once
// per line: lines are told apart by `mark`, a number that only ever grows in this process.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class GoalLine : public platform::ComponentT<GoalLine> {
public:
    static inline platform::Vec2 SIZE{50, 640};
    static inline int LAST_MARK = 0;  // never reset, also not by a reload

    int mark = 0;
    bool isDead = false;  // left behind by the camera

    void Awake() override;
    void Update() override;
};

}  // namespace game
