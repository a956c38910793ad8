#pragma once
// Opacity for a whole group of interface elements: every UiImage and Text below it is drawn
// with the product of the groups' alphas above it.

#include "platform/core/Component.h"

namespace platform {

class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    float alpha = 1;
    static float AlphaOf(const GameObject& obj);
};

}  // namespace platform
