/*
 * Computes the points of an ellipse and gives them to the line renderer once, at start, so later
 * changes to the settings do not redraw it.
 */
#include "game/hazards/Circle.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

namespace game {

std::vector<platform::Vec3> Circle::Outline(int segments, float xradius, float yradius) {
    std::vector<platform::Vec3> points;
    if (segments <= 0) return points;
    points.reserve(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        // Sine gives x and cosine y, so angles run clockwise from the top: with 36 segments, point
        // 9 is at 110 degrees and point 36 at 380, which is point 0 again.
        float alpha =
            (20.0f + static_cast<float>(i) * 360.0f / static_cast<float>(segments)) * platform::kDeg2Rad;
        points.push_back({std::sin(alpha) * xradius, std::cos(alpha) * yradius, 0});
    }
    return points;
}

void Circle::Start() {
    line.Reset(gameObject().GetComponent<platform::LineRenderer>());
    if (!line || segments <= 0) return;
    line->useWorldSpace = false;
    line->SetPositions(Outline(segments, xradius, yradius));
    line->sortingLayerName = sortingLayer;
}

}  // namespace game
