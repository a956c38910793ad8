#pragma once
// The primary pointer as the game sees it this frame. The input service (a window's events,
// or the scripted touches of a headless run) fills it at the start of each frame.

#include "platform/core/Math.h"

namespace platform {

struct PointerState {
    bool pressed = false;   // went down in this frame (mouse button, touch, or the space key)
    bool held = false;
    bool released = false;
    Vec2 position{};        // screen pixels, origin top left
    bool quitRequested = false;
};

namespace Input {
// Pressed in this frame.
bool GetPointerDown();
bool GetPointer();
Vec2 pointerPosition();
PointerState& state();
}  // namespace Input

}  // namespace platform
