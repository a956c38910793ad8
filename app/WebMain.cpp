#include "app/WebMain.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/SongsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"

namespace app {

namespace {

struct Page {
    platform::Host* host = nullptr;
    std::function<void()> frame;
    int savesSynced = 0;
    std::string state;          // the last ticles_state() answer, alive until the next call
    std::vector<double> costs;  // milliseconds of each frame since the last ticles_frame_costs()
};
Page page;

void OnAnimationFrame() {
    double start = emscripten_get_now();
    page.frame();
    if (page.costs.size() < 100000) page.costs.push_back(emscripten_get_now() - start);
    // A page cannot close itself: Escape and the like leave the game running.
    page.host->pointer().quitRequested = false;
    // The preference file lives in IndexedDB: copy it there after every save, so that a
    // reload or a closed tab keeps it (index.html mounted and loaded it before main).
    int saves = page.host->prefs().saveCount();
    if (saves != page.savesSynced) {
        page.savesSynced = saves;
        EM_ASM(ticlesSyncPrefs(););
    }
}

}  // namespace

void RunInBrowser(platform::Host& host, std::function<void()> frame) {
    page.host = &host;
    page.frame = std::move(frame);
    page.savesSynced = host.prefs().saveCount();
    EM_ASM(ticlesStarted(););
    // 0 fps: the browser's animation frames; true: no return, the caller's stack stays.
    emscripten_set_main_loop(OnAnimationFrame, 0, true);
    __builtin_unreachable();
}

}  // namespace app

extern "C" {

// A music file the player dropped on the page, already written to the page's memory: it joins
// the song list until the page is closed. Returns 1 when it became a song.
EMSCRIPTEN_KEEPALIVE int ticles_add_music(const char* path) {
    auto* engine = platform::AudioEngine::Find();
    game::SongsManager* songs = game::SongsManager::instance();
    if (!engine || !songs) return 0;
    auto clip = engine->library().AddFile(path);
    if (!clip) return 0;
    game::SongDTO song;
    song.name = clip->name();
    song.title = clip->name();
    song.audio = clip;
    song.unlocked = true;
    songs->songs.push_back(std::move(song));
    platform::Log::Info("added the song " + clip->name());
    return 1;
}

// The game's state as --dump-state writes it, for the browser test and for curious players.
EMSCRIPTEN_KEEPALIVE const char* ticles_state() {
    if (!app::page.host) return "{}";
    app::page.state =
        app::page.host->DumpState().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return app::page.state.c_str();
}

// What the frames since the last call cost, in milliseconds: {"frames", "mean", "p95"}.
EMSCRIPTEN_KEEPALIVE const char* ticles_frame_costs() {
    std::vector<double>& c = app::page.costs;
    nlohmann::json j = {{"frames", c.size()}, {"mean", 0.0}, {"p95", 0.0}};
    if (!c.empty()) {
        double sum = 0;
        for (double v : c) sum += v;
        std::sort(c.begin(), c.end());
        j["mean"] = sum / static_cast<double>(c.size());
        j["p95"] = c[c.size() * 95 / 100];
    }
    c.clear();
    app::page.state = j.dump();
    return app::page.state.c_str();
}

}  // extern "C"
