// Every test program runs without a display or a sound card: SDL's dummy drivers, unless the
// caller chose others. Drawn art is cached in a folder of the program's own, removed at exit,
// never in the user's cache (the game run by a test inherits it too).
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {
struct TestEnvironment {
    std::string cache;
    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "ticles-test-cache-XXXXXX").string();
        if (mkdtemp(pattern.data())) cache = pattern;
        setenv("TICLES_CACHE_DIR", cache.empty() ? "off" : cache.c_str(), 1);
    }
    ~TestEnvironment() {
        std::error_code ec;
        if (!cache.empty()) std::filesystem::remove_all(cache, ec);
    }
} const environment;
}  // namespace
