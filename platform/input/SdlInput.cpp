#include "platform/input/SdlInput.h"

#include <SDL.h>

#include "platform/core/Host.h"
#include "platform/render/Renderer.h"

namespace platform {

void SdlInput::FrameBegin(Host& host) {
    PointerState& p = host.pointer();
    bool pressed = false;
    Renderer* renderer = host.GetService<Renderer>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                p.quitRequested = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE) p.quitRequested = true;
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && renderer) renderer->ToggleFullscreen();
                if (e.key.keysym.sym == SDLK_SPACE && !e.key.repeat) {
                    pressed = true;
                    spaceHeld_ = true;
                }
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_SPACE) spaceHeld_ = false;
                break;
            // Touches also arrive as synthetic mouse events; those are skipped so a tap counts once.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    pressed = true;
                    mouseHeld_ = true;
                    position_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) mouseHeld_ = false;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    position_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                break;
            case SDL_FINGERDOWN:
                pressed = true;
                ++fingers_;
                [[fallthrough]];
            case SDL_FINGERMOTION:
                if (renderer)
                    position_ = {e.tfinger.x * static_cast<float>(renderer->width()),
                                 e.tfinger.y * static_cast<float>(renderer->height())};
                break;
            case SDL_FINGERUP:
                if (fingers_ > 0) --fingers_;
                break;
            default:
                break;
        }
    }
    p.pressed = p.pressed || pressed;
    bool held = mouseHeld_ || spaceHeld_ || fingers_ > 0 || p.pressed;
    p.held = held;
    p.released = wasHeld_ && !held;
    wasHeld_ = held;
    p.position = position_;
}

}  // namespace platform
