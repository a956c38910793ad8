/*
 * Drains SDL's event queue once per frame and turns it into the host's pointer state. Keys, pad
 * buttons, text and wheel steps are added straight to that state, while the mouse button, finger
 * count and position are kept in members, because SDL reports only changes and a hold has to
 * outlast the frame it began in. Once the queue is empty, these members and a press already set by
 * an earlier service are merged into pressed, held, released and position.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {
// Buttons not listed here, such as the shoulder buttons, give false and leave `out` untouched, so
// the caller must test the result before using it.
bool PadButtonOf(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        default:
            return false;
    }
}
}  // namespace

// Controllers already plugged in arrive as "added" events on the first frames.
SdlInput::SdlInput() {
    // Input goes on without pads when this fails; padsStarted_ records whether the destructor has
    // a subsystem to quit.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsStarted_) Log::Warning(std::string("game controllers are off: ") + SDL_GetError());
}

SdlInput::~SdlInput() {
    // Pads are closed while the subsystem they belong to is still running.
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::FrameBegin(Host& host) {
    PointerState& p = host.pointer();
    bool pressed = false;
    // May be null: F11 then counts only as a key, and finger positions are not updated.
    Renderer* renderer = host.GetService<Renderer>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                p.quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    p.focusLost = true;
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so a key held down is listed once.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11 && renderer) renderer->ToggleFullscreen();
                p.keysDown.push_back(e.key.keysym.sym);
                break;
            case SDL_KEYUP:
                p.keysUp.push_back(e.key.keysym.sym);
                break;
            case SDL_TEXTINPUT:
                p.text += e.text.text;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // `which` is a device index in this event but an instance id in the removed event,
                // so the map is keyed by the instance id, which stays the same while the pad is
                // connected.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    if (controllers_.count(id)) {
                        SDL_GameControllerClose(pad);  // opened twice: SDL counts references
                    } else {
                        controllers_[id] = pad;
                        Log::Info(std::string("game controller connected: ") + SDL_GameControllerName(pad));
                    }
                } else {
                    Log::Warning(std::string("a game controller was plugged in but cannot be opened: ") +
                                 SDL_GetError());
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                    SDL_GameControllerClose(it->second);
                    controllers_.erase(it);
                    Log::Info("game controller disconnected");
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN: {
                PadButton b;
                if (PadButtonOf(e.cbutton.button, b)) p.padDown.push_back(b);
                break;
            }
            // Touches also arrive as synthetic mouse events; those are skipped so a tap counts once.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    pressed = true;
                    mouseHeld_ = true;
                    position_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    mouseHeld_ = false;
                break;
            case SDL_MOUSEWHEEL: {
                // Flipped scrolling reports the opposite sign: a flipped -1 counts as +1.
                int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                p.wheel += static_cast<float>(y);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    position_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                break;
            case SDL_FINGERDOWN:
                pressed = true;
                ++fingers_;
                // A new finger also sets the position, so that the press lands where the finger
                // is.
                [[fallthrough]];
            case SDL_FINGERMOTION:
                // SDL gives finger coordinates from 0 to 1: 0.5 across an output 1280 wide is x
                // 640.
                if (renderer)
                    position_ = {e.tfinger.x * static_cast<float>(renderer->width()),
                                 e.tfinger.y * static_cast<float>(renderer->height())};
                break;
            case SDL_FINGERUP:
                // Keeps the count from going below zero on a finger-up whose down was not seen.
                if (fingers_ > 0) --fingers_;
                break;
            default:
                break;
        }
    }
    p.pressed = p.pressed || pressed;
    // Counting a press as held keeps a tap that goes down and up within one frame: it is held on
    // this frame and released on the next.
    bool held = mouseHeld_ || fingers_ > 0 || p.pressed;
    p.held = held;
    p.released = wasHeld_ && !held;
    wasHeld_ = held;
    p.position = position_;
}

}  // namespace platform
