#include "platform/core/LibraryLogs.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace platform::LibraryLogs {

namespace {
void SdlOutput(void*, int, SDL_LogPriority, const char* message) {
    Log::Debug(std::string("SDL: ") + (message ? message : ""));
}

// ALSA's handler type: snd_lib_error_handler_t.
using AlsaHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetHandler = int (*)(AlsaHandler);

void AlsaOutput(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
    va_end(args);
    Log::Debug(std::string("ALSA: ") + (function ? function : "?") + ": " + text);
}

void RouteAlsa() {
#ifdef __EMSCRIPTEN__
    return;  // the browser has no ALSA, and no dlopen
#endif
    // SDL loads ALSA at run time and so does this: the game does not link it. The library stays
    // loaded (SDL's own dlopen later gets the same copy, with the handler set).
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return;  // no ALSA on this machine: nothing to route
    if (auto set = reinterpret_cast<AlsaSetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
        set(&AlsaOutput);
}
}  // namespace

void Route() {
    static const bool routed = [] {
        SDL_LogSetOutputFunction(&SdlOutput, nullptr);
        RouteAlsa();
        return true;
    }();
    (void)routed;
}

}  // namespace platform::LibraryLogs
