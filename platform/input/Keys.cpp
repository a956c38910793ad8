/*
 * Ties the key constants to SDL's key codes at compile time and turns names into codes and back
 * through SDL's own tables.
 */
#include "platform/input/Keys.h"

#include <SDL.h>

namespace platform {

// The header spells the values out without including SDL; a mismatch stops the build here.
static_assert(Key::Return == SDLK_RETURN && Key::Escape == SDLK_ESCAPE && Key::Space == SDLK_SPACE);
static_assert(Key::W == SDLK_w && Key::M == SDLK_m && Key::P == SDLK_p);
static_assert(Key::Right == SDLK_RIGHT && Key::Left == SDLK_LEFT && Key::Down == SDLK_DOWN &&
              Key::Up == SDLK_UP);
static_assert(Key::KeypadEnter == SDLK_KP_ENTER);

int KeyFromName(std::string_view name) {
    if (name.empty()) return Key::Unknown;
    // SDL's lookup needs no initialised subsystem: it reads its own name tables.
    return static_cast<int>(SDL_GetKeyFromName(std::string(name).c_str()));
}

std::string KeyName(int key) {
    if (key == Key::Unknown) return {};
    return SDL_GetKeyName(static_cast<SDL_Keycode>(key));
}

}  // namespace platform
