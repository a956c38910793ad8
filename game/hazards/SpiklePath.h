#pragma once
// The drawn path of a moving spikle: a straight line between two points or a closed circle,
// in the path object's local space (the object stands at the spikle's origin), under the spikle.

#include <vector>

#include "game/hazards/Spikle.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class LineRenderer;
}

namespace game {

class SpiklePath : public platform::ComponentT<SpiklePath> {
public:
    // --- Set by the spikle ---
    SpikleBehav behav = SpikleBehav::Static;
    float circle_rad = 100;
    std::vector<platform::Vec2> line_path;

    // --- Settings (template) ---
    platform::Ref<platform::LineRenderer> lr;
    float lw = 10;      // world length of one repeat of the line's texture
    int segments = 36;  // of a drawn circle

    void Awake() override;
    void Start() override;

    void DrawLine();
    void DrawCircle();
};

}  // namespace game
