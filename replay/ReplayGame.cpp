/*
 * Plays a recorded run in a second, headless host and steps it tick by tick. Open checks the
 * version, sets the running game's class-wide state aside, builds the host from the recorded
 * values, loads the game scene and then checks the song; the destructor hands the state back. The
 * caller then uses SkipToRun to reach the first touch, Tick until ended, and TickPastEnd for the
 * screen that follows. Progress is read from the host's frameCount.
 */
#include "replay/ReplayGame.h"

#include <algorithm>
#include <chrono>

#include "game/flow/GameManager.h"
#include "game/frontend/GuiManager.h"
#include "game/frontend/SongsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "replay/ReplayTap.h"
#include "scene/ClassState.h"
#include "scene/GameScene.h"

namespace replay {

std::string CheckVersion(const Replay& r, const std::string& name) {
    if (r.game == GameVersion()) return {};
    return name + ": recorded by version " + r.game + " of the game, this is version " + GameVersion() +
           "; it cannot be played here";
}

void ApplyPrefs(platform::Prefs& prefs, const Replay& r) {
    prefs.DeleteAll();
    for (auto& [key, value] : r.prefs.items()) {
        // The integer test must precede is_number, which is true for integers too and would store
        // 3 as a float. Booleans, nulls and nested values are skipped.
        if (value.is_string())
            prefs.SetString(key, value.get<std::string>());
        else if (value.is_number_integer())
            prefs.SetInt(key, value.get<int>());
        else if (value.is_number())
            prefs.SetFloat(key, value.get<float>());
    }
}

void ConfigureSetup(scene::Setup& setup, const Replay& r) {
    setup.width = r.width;
    setup.height = r.height;
    setup.musicDir = r.music;
    setup.ads.sim = r.ads == "sim";
    const nlohmann::json& f = r.adsFaults;
    setup.ads.network.loadFailRate = f.value("load", 0.0f);
    setup.ads.network.showFailRate = f.value("show", 0.0f);
    setup.ads.network.noFillRate = f.value("nofill", 0.0f);
    setup.ads.network.seed = f.value("seed", r.seed);
    // The advert settings it was played with, not this machine's ads.json.
    if (r.format >= 2) setup.ads.config = r.adsConfig;
    // The lambda keeps a reference to r and runs later, at installation. Without a ScriptedInput
    // service the recorded clicks are left out.
    setup.addInput = [&r](platform::Host& host) {
        host.AddService<ReplayPlayer>(r);
        // Scripted clicks of the recording land on the same ticks, the same way.
        if (auto* input = host.GetService<platform::ScriptedInput>())
            for (const auto& [tick, id] : r.clicks) input->ClickAt(tick, id);
    };
}

std::string CheckSong(const Replay& r) {
    if (r.songName.empty()) return {};
    const game::SongsManager* songs = game::SongsManager::instance();
    const game::SongDTO* found = nullptr;
    if (songs)
        for (const game::SongDTO& s : songs->songs)
            if (s.name == r.songName) found = &s;
    if (!found) return "its song \"" + r.songName + "\" is not in this game's song list";
    if (!found->audio || HashFile(found->audio->path()) != r.songHash)
        return "its song \"" + r.songName + "\" has other audio here than when it was recorded";
    return {};
}

std::unique_ptr<ReplayGame> ReplayGame::Open(const Replay& replay, const Options& options, std::string& why) {
    if (why = CheckVersion(replay, "the replay"); !why.empty()) return nullptr;
    std::unique_ptr<ReplayGame> g(new ReplayGame());
    // The setup's input callback refers to the replay it was given, so it gets this copy and not
    // the caller's, which may go away sooner.
    g->replay_ = replay;
    // Taken before the second host exists, so the two games' values do not mix. From here on a
    // failed return destroys g, whose destructor restores them.
    g->saved_ = scene::TakeClassState();
    platform::HostConfig cfg;
    cfg.tickRate = replay.fps;
    cfg.seed = replay.seed;  // and no preference file: a replay never touches the player's
    g->host_ = std::make_unique<platform::Host>(cfg);
    platform::Host& host = *g->host_;
    ApplyPrefs(host.prefs(), g->replay_);
    if (!options.trace.empty() && !host.trace().Open(options.trace)) {
        why = "cannot write the trace " + options.trace;
        return nullptr;
    }
    // Must be registered before Install, as the callback set by ConfigureSetup looks it up.
    host.AddService<platform::ScriptedInput>();
    scene::Setup setup;
    setup.headless = true;
    ConfigureSetup(setup, g->replay_);
    scene::Install(host, setup);
    host.scene().LoadScene(scene::kGameSceneIndex);
    if (std::string song = CheckSong(g->replay_); !song.empty()) {
        why = "the replay: " + song + "; it cannot be played here";
        return nullptr;
    }
    // As in `--replay`, the game-over screen offers a watch that does nothing.
    game::GuiManager::onWatchReplay.Subscribe([] {});
    return g;
}

ReplayGame::~ReplayGame() {
    // The host goes first, while the class-wide values are still its own; restoring earlier would
    // let its teardown act on the running game's.
    host_.reset();
    if (saved_) scene::RestoreClassState(*saved_);
}

// When the budget runs out, the next call goes on from the same tick. The clock is read after a
// tick, so even a zero budget advances by one.
bool ReplayGame::SkipToRun(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(budgetSeconds);
    while (!atRun()) {
        if (ended()) {
            runTick_ = host_->time().frameCount;
            break;
        }
        host_->RunTick();
        const game::GameManager* gm = game::GameManager::instance();
        // Play that was live before the recorded run start belongs to an earlier run of the
        // session and is passed over.
        if (host_->time().frameCount > replay_.runStart && gm && gm->state() == "Live") {
            runTick_ = host_->lastTick();
            break;
        }
        if (Clock::now() >= until) break;
    }
    return atRun();
}

// From the recorded first touch, as the replay list counts a run's length; a replay that does
// not say (format 1) counts from where the watch begins.
long long ReplayGame::origin() const {
    if (replay_.firstTouch >= 0) return replay_.firstTouch;
    return atRun() ? runTick_ : replay_.runStart;
}

// With 1500 ticks and a first touch at 300 the length is 1200. If the recording has no first
// touch, the result can change once SkipToRun sets runTick_.
long long ReplayGame::length() const {
    return replay_.ticks - origin();
}

long long ReplayGame::position() const {
    return atRun() ? std::clamp(host_->time().frameCount - origin(), 0LL, length()) : 0;
}

bool ReplayGame::ended() const {
    // ticks is a count: 600 means ticks 0 to 599, so the replay has ended when frameCount reaches
    // 600.
    return host_->time().frameCount >= replay_.ticks;
}

void ReplayGame::Tick() {
    if (!ended()) host_->RunTick();
}

bool ReplayGame::TickPastEnd(long long settleTicks) {
    if (host_->time().frameCount >= replay_.ticks + settleTicks) return false;
    host_->RunTick();
    return true;
}

}  // namespace replay
