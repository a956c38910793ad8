#include "platform/input/KeyInput.h"

#include <algorithm>

#include "platform/core/Host.h"
#include "platform/input/Keys.h"

namespace platform {

void KeyInput::Touch(Host& host, int key) {
    PointerState& p = host.pointer();
    if (!p.pressed) p.pressedByKey = true;
    p.pressed = true;
    p.held = true;
    if (key != 0) holding_.insert(key);
}

void KeyInput::FrameBegin(Host& host) {
    PointerState& p = host.pointer();
    for (int key : p.keysUp) holding_.erase(key);
    if (!handler_ || !handler_(host, *this)) {
        for (int key : p.keysDown) {
            if (key == Key::Space) Touch(host, key);
            if (key == Key::Escape) p.quitRequested = true;
        }
    }
    // Only a hold this service made is ended by it (a window's input works its own out again
    // next frame).
    bool holding = !holding_.empty();
    if (holding) p.held = true;
    if (wasHolding_ && !holding && !p.pressed) {
        p.held = false;
        p.released = true;
    }
    wasHolding_ = holding;
}

}  // namespace platform
