#include "replay/Watch.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioEngine.h"
#include "platform/core/Host.h"
#include "platform/input/Keys.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiRect.h"

namespace replay {

namespace {
// Ticks before the run run in slices of this much wall time, so the window stays alive.
constexpr double kSkipBudget = 0.012;
// A display frame that took longer than this (a hitch) does not fast-forward the replay.
constexpr double kMaxFrameSeconds = 0.1;
// After the recording ends, the game-over screen plays on this long (its score counts up).
constexpr long long kSettleTicks = 300;
}  // namespace

std::string FormatTicks(long long ticks, int fps) {
    long long s = std::max(0LL, ticks) / std::max(1, fps);
    std::string sec = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (sec.size() < 2 ? "0" : "") + sec;
}

std::unique_ptr<Watch> Watch::Start(platform::Host& live, const Replay& replay, std::string& why,
                                    const ReplayGame::Options& options) {
    auto game = ReplayGame::Open(replay, options, why);
    if (!game) return nullptr;
    return std::unique_ptr<Watch>(new Watch(live, std::move(game)));
}

Watch::Watch(platform::Host& live, std::unique_ptr<ReplayGame> game) : live_(live), game_(std::move(game)) {
    const auto* renderer = live_.GetService<platform::Renderer>();
    window_ = renderer && renderer->hasWindow();
    // The watched game is headless: its mix goes to the player's sound device, at x1 only (a
    // faster game has no sound worth hearing).
    auto* mine = game_->host().GetService<platform::AudioEngine>();
    auto* device = live_.GetService<platform::AudioEngine>();
    if (mine && device && device->mode() == platform::AudioEngine::Mode::Device)
        mine->SetSink([this, device](const float* s, int n) {
            if (speed_ == 1 && !paused_) device->QueueOutput(s, n);
        });
}

Watch::~Watch() {
    if (auto* mine = game_->host().GetService<platform::AudioEngine>()) mine->SetSink(nullptr);
}

void Watch::SetSpeed(int speed) {
    speed_ = speed == 2 || speed == 4 ? speed : 1;
    owed_ = 0;
    ShowOverlay();
}

void Watch::SetPaused(bool paused) {
    paused_ = paused;
    ShowOverlay();
}

void Watch::ShowOverlay() {
    if (!overlay_.root) return;
    overlay_.Show(speed_, paused_);
    const int fps = game_->replay().fps;
    double len = static_cast<double>(std::max(1LL, game_->length()));
    overlay_.Progress(game_->position() / len,
                      FormatTicks(game_->position(), fps) + " / " + FormatTicks(game_->length(), fps));
}

bool PumpWindowInput(platform::Host& live) {
    platform::PointerState& p = live.pointer();
    auto* sdl = live.GetService<platform::SdlInput>();
    if (!sdl) return false;
    p.pressed = p.released = p.pressedByKey = false;
    p.keysDown.clear();
    p.keysUp.clear();
    p.padDown.clear();
    p.focusLost = false;
    p.text.clear();
    sdl->FrameBegin(live);
    return true;
}

// The overlay's rectangles take the window's presses.
void Watch::ReadInput() {
    platform::PointerState& p = live_.pointer();
    if (!PumpWindowInput(live_)) return;
    if (p.quitRequested) {
        done_ = true;
        return;
    }
    for (int k : p.keysDown) {
        if (k == platform::Key::Space || k == platform::Key::P) SetPaused(!paused_);
        if (k == platform::Key::Escape || k == '\b') Back();
        if (k == '1' || k == '2' || k == '4') SetSpeed(k - '0');
        if (k == platform::Key::Right) SetSpeed(speed_ == 4 ? 1 : speed_ * 2);
    }
    for (platform::PadButton b : p.padDown) {
        if (b == platform::PadButton::B || b == platform::PadButton::Back) Back();
        if (b == platform::PadButton::A || b == platform::PadButton::Start) SetPaused(!paused_);
    }
    if (!p.pressed || p.pressedByKey || !overlay_.root) return;
    auto* renderer = live_.GetService<platform::Renderer>();
    const int w = renderer->width(), h = renderer->height();
    auto hit = [&](const platform::Ref<platform::UiRect>& r) {
        return r && r->Resolve(w, h).Contains(p.position);
    };
    if (hit(overlay_.back)) Back();
    if (hit(overlay_.pause)) SetPaused(!paused_);
    for (size_t i = 0; i < overlay_.speed.size(); ++i)
        if (hit(overlay_.speed[i])) SetSpeed(scene::ReplayOverlay::kSpeeds[i]);
}

void Watch::Frame(double now) {
    double dt = last_ < 0 ? 0 : std::clamp(now - last_, 0.0, kMaxFrameSeconds);
    last_ = now;
    ReadInput();
    if (done_) return;
    if (!game_->atRun()) {
        if (!game_->SkipToRun(kSkipBudget)) return;  // the window keeps its last picture
        overlay_ = scene::BuildReplayOverlay(game_->host().scene());
        ShowOverlay();
        dt = 0;
    }
    if (!paused_ && !game_->ended()) {
        owed_ += dt * game_->replay().fps * speed_;
        // Headless, every frame is a tick at x1: no wall clock to owe them.
        int due = window_ ? static_cast<int>(owed_) : speed_;
        owed_ -= window_ ? due : 0;
        due = std::min(due, 4 * speed_);
        for (int i = 0; i < due && !game_->ended(); ++i) game_->Tick();
    } else if (!paused_ && window_) {
        // The recording ends at the game over: the screen's reveal plays on at x1 meanwhile,
        // so the watcher sees the score the run made, not the screen's first frame.
        owed_ += dt * game_->replay().fps;
        const int due = std::min(static_cast<int>(owed_), 4);
        owed_ -= due;
        for (int i = 0; i < due && game_->TickPastEnd(kSettleTicks); ++i) {
        }
    }
    if (game_->ended() && !window_) done_ = true;
    ShowOverlay();
    if (auto* renderer = live_.GetService<platform::Renderer>()) renderer->Render(game_->host());
}

}  // namespace replay
