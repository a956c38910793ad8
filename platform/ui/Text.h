#pragma once
// A text label of the user interface (the HUD score, screen titles). The UI layer draws it.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Text : public ComponentT<Text> {
public:
    std::string text;
    float fontSize = 32;
    Color color = Color::white();
};

}  // namespace platform
