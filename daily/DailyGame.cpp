#include "daily/DailyGame.h"

#include <algorithm>
#include <functional>

#include "game/flow/GameManager.h"
#include "game/frontend/SongsManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Host.h"
#include "platform/core/Service.h"
#include "platform/input/Keys.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"
#include "replay/ReplayGame.h"
#include "replay/ReplayTap.h"
#include "replay/Watch.h"
#include "scene/ClassState.h"
#include "scene/GameScene.h"

namespace daily {

namespace {
constexpr int kTicksPerSecond = 60;
// The title's PLAY, pressed for the player: the daily run starts at its waiting screen.
constexpr long long kPlayClickTick = 5;
// A display frame that took longer than this (a hitch) does not rush the game.
constexpr double kMaxFrameSeconds = 0.1;
// A headless run that has not ended by then never will by itself.
constexpr long long kMaxHeadlessTicks = 60LL * 60 * 30;

// Hands the window's input to the daily game's tick, where the recorder writes it down, and
// counts the scene loads (PLAY is one; another begins a second run).
class Feed final : public platform::Service {
public:
    Feed(std::function<void(platform::Host&)> f, int& unloads) : f_(std::move(f)), unloads_(unloads) {}
    void FrameBegin(platform::Host& host) override {
        if (f_) f_(host);
    }
    void SceneUnloading(platform::Host&) override { ++unloads_; }

private:
    std::function<void(platform::Host&)> f_;
    int& unloads_;
};
}  // namespace

nlohmann::json DailyGame::StartPrefs(const std::string& song) {
    return {{game::SongsManager::kSelectedKey, song},
            {std::string(game::SongsManager::kUnlockPrefix) + song, 1}};
}

std::unique_ptr<DailyGame> DailyGame::Open(platform::Host& live, const DailyPick& pick, std::string& why) {
    std::unique_ptr<DailyGame> g(new DailyGame(live, pick));
    const auto* renderer = live.GetService<platform::Renderer>();
    g->window_ = renderer && renderer->hasWindow();
    replay::Replay& h = g->header_;
    h.seed = pick.seed;
    h.fps = kTicksPerSecond;
    if (renderer) {
        h.width = renderer->width();
        h.height = renderer->height();
    }
    h.ads = "off";
    h.music = "";
    h.adsFaults = {{"load", 0.0}, {"show", 0.0}, {"nofill", 0.0}, {"seed", pick.seed}};
    h.prefs = StartPrefs(pick.song);

    g->saved_ = scene::TakeClassState();
    platform::HostConfig cfg;
    cfg.tickRate = kTicksPerSecond;
    cfg.seed = pick.seed;  // and no preference file: the player's stays as it is
    g->host_ = std::make_unique<platform::Host>(cfg);
    platform::Host& host = *g->host_;
    replay::ApplyPrefs(host.prefs(), h);
    g->input_ = &host.AddService<platform::ScriptedInput>();
    g->input_->ClickAt(kPlayClickTick, "btnPortadaPlay");
    // Without a window nobody plays: the run starts by itself and ends where its ball falls.
    if (!g->window_) g->input_->PressAt(kPlayClickTick + kTicksPerSecond);
    scene::Setup setup;
    setup.headless = true;  // drawn by the player's window, not one of its own
    setup.width = h.width;
    setup.height = h.height;
    DailyGame* self = g.get();
    setup.addInput = [self](platform::Host& own) {
        std::function<void(platform::Host&)> feed;
        if (self->window_)
            feed = [self](platform::Host& hh) {
                platform::PointerState& p = hh.pointer();
                platform::PointerState& w = self->fromWindow_;
                p.pressed = w.pressed;
                p.released = w.released;
                p.pressedByKey = w.pressedByKey;
                p.held = w.held;
                p.position = w.position;
                p.keysDown = w.keysDown;
                p.keysUp = w.keysUp;
                p.padDown = w.padDown;
                p.focusLost = w.focusLost;
                // The next tick of the same display frame sees the pointer held, not pressed again.
                w.pressed = w.released = w.pressedByKey = w.focusLost = false;
                w.keysDown.clear();
                w.keysUp.clear();
                w.padDown.clear();
            };
        own.AddService<Feed>(std::move(feed), self->unloads_);
        self->recorder_ =
            &own.AddService<replay::ReplayRecorder>(self->header_, std::filesystem::path(), std::nullopt);
    };
    scene::Install(host, setup);
    host.scene().LoadScene(scene::kGameSceneIndex);
    const game::SongsManager* songs = game::SongsManager::instance();
    if (!songs || songs->FindIndex(pick.song) < 0) {
        why = "the day's song \"" + pick.song + "\" is not in this game";
        return nullptr;
    }
    // Its mix goes to the player's sound device.
    auto* mine = host.GetService<platform::AudioEngine>();
    auto* device = live.GetService<platform::AudioEngine>();
    if (mine && device && device->mode() == platform::AudioEngine::Mode::Device)
        mine->SetSink([device](const float* s, int n) { device->QueueOutput(s, n); });
    return g;
}

DailyGame::~DailyGame() {
    if (host_)
        if (auto* mine = host_->GetService<platform::AudioEngine>()) mine->SetSink(nullptr);
    host_.reset();
    if (saved_) scene::RestoreClassState(*saved_);
}

void DailyGame::Tick() {
    if (over()) return;
    host_->RunTick();
    if (recorder_ && recorder_->lastRun()) result_ = recorder_->lastRun();
    // The pause screen's START OVER loads the scene again: the replay would hold two runs.
    const game::GameManager* gm = game::GameManager::instance();
    if (liveAt_ < 0 && gm && gm->state() == "Live") liveAt_ = unloads_;
    if (!over() && liveAt_ >= 0 && unloads_ > liveAt_) restart_ = true;
}

void DailyGame::ReadWindow() {
    if (!replay::PumpWindowInput(live_)) return;
    const platform::PointerState& p = live_.pointer();
    if (p.quitRequested) abandoned_ = true;
    platform::PointerState& w = fromWindow_;
    w.pressed = w.pressed || p.pressed;
    w.released = w.released || p.released;
    w.pressedByKey = w.pressedByKey || p.pressedByKey;
    w.held = p.held;
    w.position = p.position;
    w.focusLost = w.focusLost || p.focusLost;
    for (int k : p.keysDown) {
        if (k == '\b') abandoned_ = true;
        w.keysDown.push_back(k);
    }
    w.keysUp.insert(w.keysUp.end(), p.keysUp.begin(), p.keysUp.end());
    w.padDown.insert(w.padDown.end(), p.padDown.begin(), p.padDown.end());
}

void DailyGame::Frame(double now) {
    double dt = last_ < 0 ? 0 : std::clamp(now - last_, 0.0, kMaxFrameSeconds);
    last_ = now;
    if (window_) ReadWindow();
    if (abandoned_ || restart_ || over()) return;
    int due = 1;
    if (window_) {
        owed_ += dt * kTicksPerSecond;
        due = std::min(static_cast<int>(owed_), 4);
        owed_ = std::min(owed_ - due, 4.0);
    }
    for (int i = 0; i < due && !over() && !restart_; ++i) Tick();
    if (!window_ && !over() && host_->time().frameCount >= kMaxHeadlessTicks) abandoned_ = true;
    if (auto* renderer = live_.GetService<platform::Renderer>()) renderer->Render(*host_);
}

}  // namespace daily
