#pragma once
// Draws an ellipse outline with the object's line renderer, in its local space: a decoration
// for templates (the black hole's rim, the pick-up ring).

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class LineRenderer;
}

namespace game {

class Circle : public platform::ComponentT<Circle> {
public:
    // --- Settings (template) ---
    int segments = 36;
    std::string sortingLayer = "Items";
    float xradius = 1;
    float yradius = 1;

    platform::Ref<platform::LineRenderer> line;

    void Start() override;

    // segments + 1 points of an ellipse in local space, from 20 degrees clockwise round to the
    // first again, so that the last point closes the outline.
    static std::vector<platform::Vec3> Outline(int segments, float xradius, float yradius);
};

}  // namespace game
