#pragma once
// Draws an ellipse outline with the object's line renderer, in its local space: a decoration
// for templates (the black hole's rim, the pick-up ring).

#include <string>

#include "platform/core/Component.h"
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
};

}  // namespace game
