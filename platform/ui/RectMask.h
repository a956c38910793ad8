#pragma once
// Clips the images below it to its own rectangle (a countdown bar sliding out of its track).

#include "platform/core/Component.h"

namespace platform {

struct ScreenRect;

class RectMask : public ComponentT<RectMask> {
public:
    // The clip rectangle for `obj`: the intersection of the masks above it (not its own);
    // false when no mask is above it.
    static bool ClipFor(const GameObject& obj, int width, int height, ScreenRect& clip);
};

}  // namespace platform
