#pragma once
// Keyboard keys as the game names them, without SDL: a key is SDL's key code (what the key
// types in the player's layout), and its name is SDL's key name ("Space", "Return", "Up",
// "W", "Left Shift"), which is also how key bindings are written to the preference file.

#include <string>
#include <string_view>

namespace platform {

namespace Key {
constexpr int Unknown = 0;
constexpr int Return = '\r';
constexpr int Escape = 27;
constexpr int Space = ' ';
constexpr int A = 'a', D = 'd', M = 'm', P = 'p', S = 's', W = 'w';
constexpr int Right = (1 << 30) | 79;
constexpr int Left = (1 << 30) | 80;
constexpr int Down = (1 << 30) | 81;
constexpr int Up = (1 << 30) | 82;
constexpr int KeypadEnter = (1 << 30) | 88;
}  // namespace Key

// Key::Unknown for a name SDL does not know (names are matched without regard to case).
int KeyFromName(std::string_view name);
// "" for Key::Unknown or a code with no name.
std::string KeyName(int key);

}  // namespace platform
