#pragma once
// Input for window runs: reads the window's events at the start of each frame. The primary
// pointer is the left mouse button, a touch, or the space key; its position is in output
// pixels, origin top left. Escape or closing the window requests quit; F11 toggles
// fullscreen. Presses scripted for the same frame (a ScriptedInput added before this
// service) still count.

#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace platform {

class SdlInput final : public Service {
public:
    void FrameBegin(Host& host) override;

private:
    bool mouseHeld_ = false;
    bool spaceHeld_ = false;
    int fingers_ = 0;
    bool wasHeld_ = false;
    Vec2 position_{};
};

}  // namespace platform
