#pragma once
// The primary pointer as the game sees it this frame, and the keys and gamepad buttons that
// went down in it. The input services (a window's events, or the scripted input of a headless
// run) fill it at the start of each frame; the host clears the per-frame parts before them.

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// A game controller's buttons, named by their place on the pad (SDL's game controller layout).
enum class PadButton { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight };

struct PointerState {
    bool pressed = false;  // went down in this frame (mouse button, touch, or a key bound to touch)
    bool held = false;
    bool released = false;
    // The press came from a key or a pad button: it is a touch for the game, but not a press
    // at `position` (the controls under a resting mouse pointer are not clicked by it).
    bool pressedByKey = false;
    Vec2 position{};  // screen pixels, origin top left
    bool quitRequested = false;

    // --- This frame only ---
    std::vector<int> keysDown;  // key codes (see platform/input/Keys.h) that went down; no repeats
    std::vector<int> keysUp;
    std::vector<PadButton> padDown;
    float wheel = 0;         // the wheel's turn in this frame (notches, positive away from the player)
    bool focusLost = false;  // the window lost the keyboard focus or was minimised
    std::string text;        // text typed in this frame (UTF-8), for a text field
};

namespace Input {
// Pressed in this frame.
bool GetPointerDown();
bool GetPointer();
Vec2 pointerPosition();
PointerState& state();
}  // namespace Input

}  // namespace platform
