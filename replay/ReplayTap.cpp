#include "replay/ReplayTap.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdsDataSO.h"
#include "game/ads/AdsManager.h"
#include "game/flow/GameManager.h"
#include "game/frontend/SongsManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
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
    : replay_(std::move(header)), recordFile_(std::move(recordFile)), store_(std::move(store)) {
    replay_.adEvents.clear();
    adToken_ =
        game::AdmobAdsManager::onAdEvent.Subscribe([this](platform::ads::AdKind kind, const std::string& e) {
            const long long tick = platform::Time::frameCount();
            // Never more in a tick than a replay may hold: the file must stay one the game reads.
            long long same = 0;
            for (auto it = replay_.adEvents.rbegin(); it != replay_.adEvents.rend() && it->tick == tick; ++it)
                ++same;
            if (same < kMaxAdEventsPerTick)
                replay_.adEvents.push_back({tick, platform::ads::KindName(kind), e});
        });
}

ReplayRecorder::~ReplayRecorder() {
    game::AdmobAdsManager::onAdEvent.Unsubscribe(adToken_);
}

void ReplayRecorder::FrameBegin(platform::Host& host) {
    const platform::PointerState& p = host.pointer();
    int bits = (p.pressed ? kPressed : 0) | (p.held ? kHeld : 0) | (p.released ? kReleased : 0);
    bool moved = p.position.x != position_.x || p.position.y != position_.y;
    dirty_ = true;
    const long long tick = host.time().frameCount;
    // Clicks by identifier (--click, the bot's presses) were delivered just before this.
    if (const auto* input = host.GetService<platform::ScriptedInput>())
        if (const auto* clicks = input->ClicksAt(tick))
            for (size_t i = 0; i < clicks->size() && i < static_cast<size_t>(kMaxClicksPerTick); ++i)
                replay_.clicks.emplace_back(tick, (*clicks)[i]);
    int keys = 0;
    auto key = [&](int kind, int code) {
        if (keys++ < kMaxKeysPerTick) replay_.keys.push_back({tick, kind, code});
    };
    for (int k : p.keysDown) key(ReplayKey::Down, k);
    for (int k : p.keysUp) key(ReplayKey::Up, k);
    for (platform::PadButton b : p.padDown) key(ReplayKey::Pad, static_cast<int>(b));
    if (p.focusLost) key(ReplayKey::FocusLost, 0);
    if (!(bits & (kPressed | kReleased)) && p.held == held_ && !moved) return;
    // A pointer far outside the window (a drag off its edge) is kept at the edge of what a
    // replay may hold.
    auto clampPos = [](float v) {
        return std::isfinite(v)
                   ? std::clamp(v, -static_cast<float>(kMaxPosition), static_cast<float>(kMaxPosition))
                   : 0.0f;
    };
    replay_.input.push_back({tick, bits, clampPos(p.position.x), clampPos(p.position.y)});
    held_ = p.held;
    position_ = p.position;
}

void ReplayRecorder::FrameEnd(platform::Host& host) {
    game::GameManager* gm = game::GameManager::instance();
    if (!gm) return;
    if (!adsConfigTaken_)
        if (const game::AdsManager* ads = game::AdsManager::instance(); ads && ads->adsData) {
            // The advert settings the session plays with (ads.json over the game's own).
            replay_.adsConfig = ads->adsData->ToJson();
            adsConfigTaken_ = true;
        }
    const std::string& state = gm->state();
    if (InRun(gm)) inRun_ = true;
    if (state == "Live") {
        // The song the run plays: the selection may change on the title screen, not during play.
        const game::SongsManager* songs = game::SongsManager::instance();
        const game::SongDTO* song = songs ? songs->GetSelectedSong() : nullptr;
        if (song && song->name != songName_) {
            songName_ = song->name;
            songHash_ = song->audio ? HashFile(song->audio->path()) : std::string();
        }
        float lead = -std::numeric_limits<float>::infinity();
        if (const game::HeroManager* heroes = game::HeroManager::instance())
            for (const game::Hero* h : heroes->Heroes())
                if (h && !h->isDead()) lead = std::max(lead, h->transform().position().x);
        if (std::isfinite(lead)) {
            if (firstTouch_ < 0) {
                firstTouch_ = host.time().frameCount;
                startX_ = leadX_ = lead;
            }
            leadX_ = std::max(leadX_, lead);
        }
    }
    if (state != "Over") {
        wroteOver_ = false;
        return;
    }
    if (wroteOver_ || !inRun_) return;
    wroteOver_ = true;
    lastRun_ = Snapshot(host.time().frameCount + 1);
    Write(*lastRun_);
}

void ReplayRecorder::SceneUnloading(platform::Host& host) {
    // A scene load begins a new run (play, retry, the pause screen's replay): an unfinished run
    // is written as it stands, and the next one gets its own file.
    if (InRun(game::GameManager::instance())) Write(Snapshot(host.time().frameCount + 1));
    ResetRun(host.time().frameCount);
}

void ReplayRecorder::ResetRun(long long runStart) {
    runFile_.clear();
    recordRunFile_.clear();
    inRun_ = false;
    wroteOver_ = false;
    firstTouch_ = -1;
    startX_ = leadX_ = 0;
    replay_.runStart = runStart;
}

void ReplayRecorder::Finish(platform::Host& host) {
    if (!dirty_) return;
    // The loop has counted the last tick already.
    const long long ticks = host.time().frameCount;
    if (InRun(game::GameManager::instance())) {
        // A run the player left is still worth its file.
        Write(Snapshot(ticks));
    } else if (!recordFile_.empty() && recordRuns_ == 0) {
        // A session that never reached a run: --record FILE still holds what there was.
        WriteRecord(recordFile_, Snapshot(ticks));
    }
    dirty_ = false;
}

Replay ReplayRecorder::Snapshot(long long ticks) const {
    Replay r = replay_;
    r.ticks = ticks;
    if (game::GameManager* gm = game::GameManager::instance()) r.score = gm->score;
    r.songName = songName_;
    r.songHash = songHash_;
    r.firstTouch = firstTouch_;
    r.length = firstTouch_ >= 0 ? ticks - firstTouch_ : 0;
    r.distance = firstTouch_ >= 0 ? std::max(0.0, static_cast<double>(leadX_) - startX_) : 0.0;
    r.writtenAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    return r;
}

void ReplayRecorder::WriteRecord(const std::filesystem::path& file, const Replay& r) {
    std::string why;
    if (SaveReplay(file, r, &why) || recordFailed_) return;
    recordFailed_ = true;  // said once: every later write would fail the same way
    platform::Log::Error("cannot write the replay " + file.string() + ": " + why);
}

void ReplayRecorder::Write(const Replay& r) {
    dirty_ = false;
    if (!recordFile_.empty()) {
        if (recordRunFile_.empty()) {
            // The first run takes FILE itself, the next ones FILE-2, FILE-3, ...
            ++recordRuns_;
            recordRunFile_ = recordFile_;
            if (recordRuns_ > 1)
                recordRunFile_.replace_filename(recordFile_.stem().string() + "-" +
                                                std::to_string(recordRuns_) +
                                                recordFile_.extension().string());
        }
        WriteRecord(recordRunFile_, r);
    }
    if (!store_) return;
    if (runFile_.empty()) runFile_ = store_->NewFile();
    store_->Save(runFile_, r);
}

ReplayPlayer::ReplayPlayer(const Replay& replay) : replay_(replay) {
    adToken_ =
        game::AdmobAdsManager::onAdEvent.Subscribe([this](platform::ads::AdKind kind, const std::string& e) {
            SeeAdEvent(platform::ads::KindName(kind), e);
        });
}

ReplayPlayer::~ReplayPlayer() {
    game::AdmobAdsManager::onAdEvent.Unsubscribe(adToken_);
}

// The adverts of the playback against the recording's: the game is the same only while they
// agree, so the first disagreement is worth a line (the rest follow from it).
void ReplayPlayer::SeeAdEvent(const std::string& kind, const std::string& event) {
    if (adsDiffer_ || replay_.format < 2) return;
    const long long tick = platform::Time::frameCount();
    if (tick >= replay_.ticks) return;
    const ReplayAdEvent* want = nextAd_ < replay_.adEvents.size() ? &replay_.adEvents[nextAd_] : nullptr;
    ++nextAd_;
    if (want && want->tick == tick && want->kind == kind && want->event == event) return;
    adsDiffer_ = true;
    platform::Log::Warning("the replay's adverts differ from the recording's at tick " +
                           std::to_string(tick) + ": " + kind + " " + event + " where the recording has " +
                           (want ? want->kind + " " + want->event + " at tick " + std::to_string(want->tick)
                                 : std::string("nothing")));
}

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
