#pragma once
// Input for window runs: reads the window's events at the start of each frame. The primary
// pointer is the left mouse button or a touch; its position is in output pixels, origin top
// left. Keys and game controller buttons that go down are listed for the frame (KeyInput
// hands them to the game), and so is a loss of focus or a minimised window. Closing the
// window requests quit; F11 toggles fullscreen. Game controllers are opened as they are
// plugged in and closed as they are pulled out. Presses scripted for the same frame (a
// ScriptedInput added before this service) still count.

#include <map>

#include "platform/core/Math.h"
#include "platform/core/Service.h"

struct _SDL_GameController;

namespace platform {

class SdlInput final : public Service {
public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void FrameBegin(Host& host) override;
    // Game controllers open now.
    int controllers() const { return static_cast<int>(controllers_.size()); }

private:
    bool mouseHeld_ = false;
    int fingers_ = 0;
    bool wasHeld_ = false;
    Vec2 position_{};
    bool padsStarted_ = false;
    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
};

}  // namespace platform
