#pragma once
// A control of the user interface that reports its identifier when clicked, and when the
// pointer enters or leaves it. The UiInput service does the hit-testing.

#include <string>

#include "platform/core/Component.h"

namespace platform {

class Button : public ComponentT<Button> {
public:
    std::string id;            // the identifier reported to the UI relay
    bool interactable = true;
};

}  // namespace platform
