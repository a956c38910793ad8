#pragma once
// The browser build's frame loop: the page's animation frames drive the game (the desktop
// loop would block the browser's only thread).

#include <functional>

namespace platform {
class Host;
}

namespace app {

// Runs `ticks` (the ticks that are due; it returns how many ran) on every animation frame of
// the page, then draws when a tick ran or the page changed size, and never returns: the stack
// of the caller stays alive for the page's life (emscripten's simulated infinite loop).
[[noreturn]] void RunInBrowser(platform::Host& host, std::function<int()> ticks);

// Tells the page that the game stopped with `code` (its last complaint says why).
void StoppedInBrowser(int code);

}  // namespace app
