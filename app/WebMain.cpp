#include "app/WebMain.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/GuiManager.h"
#include "game/frontend/InputControl.h"
#include "game/frontend/SongsManager.h"
#include "game/frontend/VerticalSongSlider.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

// The page's handler of a game that stopped (app/web/index.html); at file scope, as the page
// imports it by its C name.
EM_JS(void, ticles_stopped, (int code), { stopped(code); });

namespace app {

namespace {

struct Page {
    platform::Host* host = nullptr;
    std::function<int()> ticks;
    long long drawn = 0, frames = 0;  // pictures drawn and animation frames, for the browser test
    int savesSynced = 0;
    std::string state;          // the last ticles_state() answer, alive until the next call
    std::vector<double> costs;  // milliseconds of each frame since the last ticles_frame_costs()
};
Page page;

// The canvas size the page asks for (its window in device pixels, capped by index.html);
// true when the game's frame changed to it.
bool FollowPage() {
    int w = EM_ASM_INT({ return Module.ticlesSize ? Module.ticlesSize[0] : 0; });
    int h = EM_ASM_INT({ return Module.ticlesSize ? Module.ticlesSize[1] : 0; });
    auto* renderer = page.host->GetService<platform::Renderer>();
    if (!renderer || w <= 0 || h <= 0 || (w == renderer->width() && h == renderer->height())) return false;
    renderer->Resize(w, h);
    return true;
}

void OnAnimationFrame() {
    double start = emscripten_get_now();
    bool resized = FollowPage();
    int ran = page.ticks();
    ++page.frames;
    // With no tick due the picture would be the last one again (half the work on a 120 Hz
    // screen); a resized canvas is blank until drawn.
    if (ran > 0 || resized || page.drawn == 0) {
        page.host->Draw();
        ++page.drawn;
        if (page.costs.size() < 100000) page.costs.push_back(emscripten_get_now() - start);
    }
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

void StoppedInBrowser(int code) {
    ticles_stopped(code);
}

void RunInBrowser(platform::Host& host, std::function<int()> ticks) {
    page.host = &host;
    page.ticks = std::move(ticks);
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
    nlohmann::json j = app::page.host->DumpState();
    // What only the page shows: the song list and its picker's rows, the fullscreen setting
    // against the page's own fullscreen, and the frame's size.
    nlohmann::json p;
    if (game::SongsManager* songs = game::SongsManager::instance()) p["songs"] = songs->songs.size();
    if (game::GuiManager* gui = game::GuiManager::instance(); gui && gui->songsGUISlider)
        p["songRows"] = gui->songsGUISlider->rowCount();
    if (game::InputControl* input = game::InputControl::instance())
        p["fullscreenSetting"] = input->settings().fullscreen;
    if (auto* renderer = app::page.host->GetService<platform::Renderer>()) {
        p["fullscreen"] = renderer->fullscreen();
        p["width"] = renderer->width();
        p["height"] = renderer->height();
    }
    j["page"] = std::move(p);
    app::page.state = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return app::page.state.c_str();
}

// What the pictures drawn since the last call cost, in milliseconds: {"frames", "mean", "median",
// "p95"}.
EMSCRIPTEN_KEEPALIVE const char* ticles_frame_costs() {
    std::vector<double>& c = app::page.costs;
    // pictures and ticks: totals since the start, so that a caller can tell pictures per tick.
    long long ticks = app::page.host ? app::page.host->time().frameCount : 0;
    nlohmann::json j = {{"frames", c.size()}, {"mean", 0.0}, {"median", 0.0}, {"p95", 0.0},
                        {"pictures", app::page.drawn}, {"animationFrames", app::page.frames}, {"ticks", ticks}};
    if (!c.empty()) {
        double sum = 0;
        for (double v : c) sum += v;
        std::sort(c.begin(), c.end());
        j["mean"] = sum / static_cast<double>(c.size());
        j["median"] = c[c.size() / 2];
        j["p95"] = c[c.size() * 95 / 100];
    }
    c.clear();
    app::page.state = j.dump();
    return app::page.state.c_str();
}

}  // extern "C"
