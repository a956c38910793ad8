#include "replay/ReplayTap.h"

#include <chrono>

#include "game/flow/GameManager.h"
#include "game/frontend/SongsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"

namespace replay {

namespace {
constexpr int kPressed = 1, kHeld = 2, kReleased = 4;

// Between the first touch of a run and its game over (a continue offer included).
bool InRun(const game::GameManager* gm) {
    if (!gm) return false;
    const std::string& s = gm->state();
    return s == "Waiting" || s == "Live" || s == "Ending" || s == "Offer";
}

void OutputSize(const platform::Host& host, int& w, int& h) {
    const auto* renderer = host.GetService<platform::Renderer>();
    w = renderer ? renderer->width() : 1280;
    h = renderer ? renderer->height() : 720;
}
}  // namespace

ReplayRecorder::ReplayRecorder(Replay header, std::filesystem::path recordFile,
                               std::optional<ReplayStore> store)
    : replay_(std::move(header)), recordFile_(std::move(recordFile)), store_(std::move(store)) {}

void ReplayRecorder::FrameBegin(platform::Host& host) {
    const platform::PointerState& p = host.pointer();
    int bits = (p.pressed ? kPressed : 0) | (p.held ? kHeld : 0) | (p.released ? kReleased : 0);
    bool moved = p.position.x != position_.x || p.position.y != position_.y;
    dirty_ = true;
    // Clicks by identifier (--click, the bot's presses) were delivered just before this.
    if (const auto* input = host.GetService<platform::ScriptedInput>())
        if (const auto* clicks = input->ClicksAt(host.time().frameCount))
            for (const std::string& id : *clicks) replay_.clicks.emplace_back(host.time().frameCount, id);
    const long long tick = host.time().frameCount;
    for (int k : p.keysDown) replay_.keys.push_back({tick, ReplayKey::Down, k});
    for (int k : p.keysUp) replay_.keys.push_back({tick, ReplayKey::Up, k});
    for (platform::PadButton b : p.padDown)
        replay_.keys.push_back({tick, ReplayKey::Pad, static_cast<int>(b)});
    if (p.focusLost) replay_.keys.push_back({tick, ReplayKey::FocusLost, 0});
    if (!(bits & (kPressed | kReleased)) && p.held == held_ && !moved) return;
    replay_.input.push_back({host.time().frameCount, bits, p.position.x, p.position.y});
    held_ = p.held;
    position_ = p.position;
}

void ReplayRecorder::FrameEnd(platform::Host& host) {
    game::GameManager* gm = game::GameManager::instance();
    if (!gm) return;
    if (gm->state() == "Live") {
        // The song the run plays: the selection may change on the title screen, not during play.
        const game::SongsManager* songs = game::SongsManager::instance();
        const game::SongDTO* song = songs ? songs->GetSelectedSong() : nullptr;
        if (song && song->name != songName_) {
            songName_ = song->name;
            songHash_ = song->audio ? HashFile(song->audio->path()) : std::string();
        }
    }
    if (gm->state() != "Over") {
        wroteOver_ = false;
        return;
    }
    if (wroteOver_) return;
    wroteOver_ = true;
    lastRun_ = Snapshot(host, host.time().frameCount + 1);
    Write(*lastRun_);
}

void ReplayRecorder::SceneUnloading(platform::Host& host) {
    // A scene load begins a new run (play, retry, the pause screen's replay): an unfinished run
    // is written as it stands, and the next one gets its own file.
    if (InRun(game::GameManager::instance())) Write(Snapshot(host, host.time().frameCount + 1));
    runFile_.clear();
    wroteOver_ = false;
    replay_.runStart = host.time().frameCount;
}

void ReplayRecorder::Finish(platform::Host& host) {
    if (!dirty_) return;
    // A run the player left (or a session that never reached one) is still worth its file.
    bool inRun = InRun(game::GameManager::instance());
    if (inRun || !recordFile_.empty()) {
        // The loop has counted the last tick already.
        Replay r = Snapshot(host, host.time().frameCount);
        if (!recordFile_.empty()) SaveReplay(recordFile_, r);
        if (store_ && inRun) {
            if (runFile_.empty()) runFile_ = store_->NewFile();
            store_->Save(runFile_, r);
        }
    }
    dirty_ = false;
}

Replay ReplayRecorder::Snapshot(platform::Host& host, long long ticks) const {
    Replay r = replay_;
    r.ticks = ticks;
    if (game::GameManager* gm = game::GameManager::instance()) r.score = gm->score;
    r.songName = songName_;
    r.songHash = songHash_;
    r.writtenAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    return r;
}

void ReplayRecorder::Write(const Replay& r) {
    dirty_ = false;
    if (!recordFile_.empty()) SaveReplay(recordFile_, r);
    if (!store_) return;
    if (runFile_.empty()) runFile_ = store_->NewFile();
    store_->Save(runFile_, r);
}

ReplayPlayer::ReplayPlayer(const Replay& replay) : replay_(replay) {}

void ReplayPlayer::FrameBegin(platform::Host& host) {
    long long tick = host.time().frameCount;
    platform::PointerState& p = host.pointer();
    // The window's own presses do not count while a replay plays; its quit request does.
    p.pressed = p.released = false;
    p.held = held_;
    p.keysDown.clear();
    p.keysUp.clear();
    p.padDown.clear();
    p.focusLost = false;
    while (nextKey_ < replay_.keys.size() && replay_.keys[nextKey_].tick < tick) ++nextKey_;
    for (; nextKey_ < replay_.keys.size() && replay_.keys[nextKey_].tick == tick; ++nextKey_) {
        const ReplayKey& k = replay_.keys[nextKey_];
        if (k.kind == ReplayKey::Down) p.keysDown.push_back(k.code);
        if (k.kind == ReplayKey::Up) p.keysUp.push_back(k.code);
        if (k.kind == ReplayKey::Pad && k.code >= 0 &&
            k.code <= static_cast<int>(platform::PadButton::DpadRight))
            p.padDown.push_back(static_cast<platform::PadButton>(k.code));
        if (k.kind == ReplayKey::FocusLost) p.focusLost = true;
    }
    while (next_ < replay_.input.size() && replay_.input[next_].tick < tick) ++next_;
    if (next_ < replay_.input.size() && replay_.input[next_].tick == tick) {
        const ReplayInput& in = replay_.input[next_++];
        p.pressed = (in.bits & kPressed) != 0;
        p.released = (in.bits & kReleased) != 0;
        p.held = held_ = (in.bits & kHeld) != 0;
        position_ = {in.x, in.y};
    }
    // A window of another size than the recording's sees the same point of the picture.
    int w = 0, h = 0;
    OutputSize(host, w, h);
    if (w == replay_.width && h == replay_.height) {
        p.position = position_;
        return;
    }
    p.position = {position_.x * static_cast<float>(w) / static_cast<float>(replay_.width),
                  position_.y * static_cast<float>(h) / static_cast<float>(replay_.height)};
}

}  // namespace replay
