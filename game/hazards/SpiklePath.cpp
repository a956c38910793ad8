#include "game/hazards/SpiklePath.h"

#include <cmath>

#include "game/hazards/Circle.h"
#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

namespace game {

void SpiklePath::Awake() {
    lr.Reset(gameObject().GetComponent<platform::LineRenderer>());
    if (!lr) return;
    lr->sortingLayerName = "Items";
    lr->sortingOrder = -1;  // under the spikle
}

void SpiklePath::Start() {
    switch (behav) {
        case SpikleBehav::UpDown:
        case SpikleBehav::LeftRight:
            DrawLine();
            break;
        case SpikleBehav::Circle:
            DrawCircle();
            break;
        case SpikleBehav::Static:
            break;
    }
}

void SpiklePath::DrawLine() {
    if (!lr || line_path.size() < 2) return;
    platform::Vec3 a{line_path[0].x, line_path[0].y, 0};
    platform::Vec3 b{line_path[1].x, line_path[1].y, 0};
    lr->SetPositions({a, b});
    // A whole number of repeats, so the dots never end cut.
    lr->textureScale = {std::floor((b - a).magnitude() / lw), 1};
}

void SpiklePath::DrawCircle() {
    if (!lr || segments <= 0) return;
    lr->SetPositions(Circle::Outline(segments, circle_rad, circle_rad));
    lr->textureScale = {std::floor(circle_rad * 6.2831855f / lw), 1};
}

}  // namespace game
