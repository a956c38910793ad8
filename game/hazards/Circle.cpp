#include "game/hazards/Circle.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

namespace game {

void Circle::Start() {
    line.Reset(gameObject().GetComponent<platform::LineRenderer>());
    if (!line || segments <= 0) return;
    line->useWorldSpace = false;
    std::vector<platform::Vec3> points;
    points.reserve(static_cast<size_t>(segments) + 1);
    // The last point closes the outline on the first.
    for (int i = 0; i <= segments; ++i) {
        float alpha =
            (20.0f + static_cast<float>(i) * 360.0f / static_cast<float>(segments)) * platform::kPi / 180.0f;
        points.push_back({std::sin(alpha) * xradius, std::cos(alpha) * yradius, 0});
    }
    line->SetPositions(std::move(points));
    line->sortingLayerName = sortingLayer;
}

}  // namespace game
