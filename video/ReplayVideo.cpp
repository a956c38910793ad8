/*
 * Plays a replay in its own game and feeds pictures and sound to a video export. Start skips to
 * the run and connects the audio sink, Step is then called until it returns false, and Finish
 * completes the file. The sink holds a bare pointer to the export, so it is disconnected before
 * the export finishes or is destroyed.
 */
#include "video/ReplayVideo.h"

#include <chrono>

#include "platform/audio/AudioEngine.h"
#include "platform/core/Host.h"
#include "replay/ReplayGame.h"
#include "video/VideoExport.h"

namespace video {

std::unique_ptr<ReplayVideo> ReplayVideo::Start(const replay::Replay& replay, const std::string& file,
                                                std::string& why) {
    std::unique_ptr<ReplayVideo> v(new ReplayVideo());
    v->game_ = replay::ReplayGame::Open(replay, why);
    if (!v->game_) return nullptr;
    // The video begins where a watch does; what comes before is neither drawn nor heard.
    while (!v->game_->SkipToRun(1.0)) {
    }
    platform::Host& host = v->game_->host();
    v->export_ = VideoExport::Start(host, file, replay.fps, v->Frames());
    if (!v->export_) {
        why = "cannot write the video " + file;
        return nullptr;
    }
    VideoExport* out = v->export_.get();
    host.GetService<platform::AudioEngine>()->SetSink([out](const float* s, int n) { out->Audio(s, n); });
    return v;
}

ReplayVideo::~ReplayVideo() {
    if (game_)
        if (auto* audio = game_->host().GetService<platform::AudioEngine>()) audio->SetSink(nullptr);
    export_.reset();
}

bool ReplayVideo::Step(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(budgetSeconds);
    // The clock is read after each tick, so even a zero budget advances one tick and a call can
    // overrun by one.
    while (!game_->ended()) {
        game_->Tick();
        game_->host().Draw();
        export_->Progress(++ran_);
        if (Clock::now() >= until) break;
    }
    return !game_->ended();
}

long long ReplayVideo::Frames() const {
    return game_->replay().ticks - game_->runTick();
}

// With 1000 ticks and the run starting at 200, 200 ticks played give 200 / 800 = 0.25. An empty
// run counts as done, which avoids dividing by zero.
double ReplayVideo::done() const {
    long long len = Frames();
    return len > 0 ? static_cast<double>(ran_) / static_cast<double>(len) : 1.0;
}

bool ReplayVideo::Finish() {
    if (auto* audio = game_->host().GetService<platform::AudioEngine>()) audio->SetSink(nullptr);
    return export_->Finish(ran_);
}

}  // namespace video
