#pragma once
// The browser build's frame loop: the page's animation frames drive the game (the desktop
// loop would block the browser's only thread).

#include <functional>

namespace platform {
class Host;
}

namespace app {

// Runs `frame` on every animation frame of the page and never returns: the stack of the
// caller stays alive for the page's life (emscripten's simulated infinite loop).
[[noreturn]] void RunInBrowser(platform::Host& host, std::function<void()> frame);

}  // namespace app
