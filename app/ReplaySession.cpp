/*
 * Connects recording, playback, watching, video export and daily runs to the host's start-up and
 * frame loop. With a replay loaded, seed, preferences and setup come from it; otherwise HostReady
 * and then ConfigureSetup fill header_, which the recorder receives when the input services are
 * added. AfterFrame turns button and menu requests into watch_, export_ or daily_. While one of
 * them is set, TakenFrame advances it, a daily run before a watch and a watch before an export.
 * Finish drops them before the recorder closes its record.
 */
#include "app/ReplaySession.h"

#include "game/frontend/GuiManager.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "replay/ReplayGame.h"
#include "replay/ReplayMenu.h"
#include "replay/ReplayTap.h"
#include "replay/Watch.h"
#include "scene/GameScene.h"
#include "video/ReplayVideo.h"
#ifndef __EMSCRIPTEN__
#include "daily/DailyGame.h"
#include "daily/DailyMenu.h"
#include "scene/SongSet.h"
#else
namespace daily {
class DailyGame {};  // the page has no network and no daily run: its pointer stays empty
}  // namespace daily
#endif

namespace app {

namespace {
// A replay in a window holds its last picture (the game-over screen) this long before it closes.
constexpr long long kHoldTicks = 180;
// An export encodes for this long per display frame, so its progress box stays alive.
constexpr double kExportSlice = 0.03;
}  // namespace

// o_ is a reference, so the Options object must outlive the session.
ReplaySession::ReplaySession(const Options& options) : o_(options) {}
// Defined here because the header only declares Watch, ReplayVideo and DailyGame, and a unique_ptr
// needs the complete type to delete its object.
ReplaySession::~ReplaySession() {
    daily_.reset();  // before the recorder and menus of the player's game go
}

bool ReplaySession::WritesPlayerReplays(const Options& o) {
    return o.replay.empty() && MayWritePlayerData(o);
}

std::filesystem::path ReplaySession::Folder(const Options& o) {
    // With --prefs /tmp/a/p.json this gives /tmp/a/replays; a bare p.json has an empty parent and
    // gives replays, relative to the working directory.
    return o.prefs.empty() ? replay::ReplayStore::DefaultFolder()
                           : std::filesystem::path(o.prefs).parent_path() / "replays";
}

std::filesystem::path ReplaySession::DailyQueueFolder(const Options& o) {
    std::filesystem::path replays = Folder(o);
    // An empty folder stays empty, as joining it would give a relative daily-queue in the working
    // directory. Otherwise /tmp/a/replays becomes /tmp/a/daily-queue.
    return replays.empty() ? replays : replays.parent_path() / "daily-queue";
}

bool ReplaySession::Load() {
    if (o_.replay.empty()) return true;
    replay::Replay r;
    std::string why = replay::LoadReplay(o_.replay, r);
    // The version is checked only after a successful load, and replay_ is set only when both pass,
    // so playing() stays false after a failure.
    if (why.empty()) why = replay::CheckVersion(r, o_.replay);
    if (!why.empty()) {
        platform::Log::Error(why);
        return false;
    }
    replay_ = std::move(r);
    return true;
}

// Needs a successful Load with a replay file, since replay_ is dereferenced unchecked.
int ReplaySession::WriteVideo(const std::string& file) {
    std::string why;
    auto video = video::ReplayVideo::Start(*replay_, file, why);
    if (!video) {
        platform::Log::Error(o_.replay + ": " + why);
        // The exit code hangs on the wording of the message: one containing "cannot be played
        // here" gives 2, any other gives 1. Rewording it changes the code.
        return why.find("cannot be played here") != std::string::npos ? 2 : 1;
    }
    // Runs to the end in one go, with slices of 1.0 instead of kExportSlice, as there is no
    // progress box to keep alive here.
    while (video->Step(1.0)) {
    }
    return video->Finish() ? 0 : 1;
}

void ReplaySession::ConfigureHost(platform::HostConfig& cfg) const {
    if (!replay_) return;
    cfg.seed = replay_->seed;
    cfg.prefsFile.clear();  // a replay never touches the player's preferences
}

void ReplaySession::HostReady(platform::Host& host) {
    platform::Prefs& prefs = host.prefs();
    if (replay_) {
        replay::ApplyPrefs(prefs, *replay_);
        return;
    }
#ifndef __EMSCRIPTEN__
    if (!o_.server.empty()) {
        // An empty answer means the address was accepted, and only then are the preferences saved.
        // A refused one is logged and the start goes on.
        if (std::string why = daily::SetServer(prefs, o_.server); why.empty())
            prefs.Save();
        else
            platform::Log::Error("--server: " + why);
    }
#endif
    header_.seed = host.config().seed;
    header_.fps = host.config().tickRate;
    header_.prefs = nlohmann::json::object();
    // rfind with position 0 can match only at the start of the key, so it works as a prefix test.
    for (const auto& entry : prefs.values()) {
        // The daily run's address, name and install id play no part in a run.
        if (entry.first.rfind("daily_", 0) == 0) continue;
        // The generic lambda receives the value in its own type, so a number stays a number in the
        // JSON and is not turned into text.
        std::visit([&](const auto& v) { header_.prefs[entry.first] = v; }, entry.second);
    }
}

void ReplaySession::ConfigureSetup(scene::Setup& setup) {
    if (replay_) {
        replay::ConfigureSetup(setup, *replay_);
        return;
    }
    header_.width = setup.width;
    header_.height = setup.height;
    std::error_code ec;  // a folder named relative to where the game started
    // An empty music folder is recorded as empty; the error_code overload keeps a failed lookup
    // from throwing.
    header_.music =
        setup.musicDir.empty() ? std::string() : std::filesystem::absolute(setup.musicDir, ec).string();
    header_.ads = setup.ads.sim ? "sim" : "off";
    header_.adsFaults = {{"load", setup.ads.network.loadFailRate},
                         {"show", setup.ads.network.showFailRate},
                         {"nofill", setup.ads.network.noFillRate},
                         {"seed", setup.ads.network.seed}};
    // Left empty when this run may not write replays or has no folder; the menu and the recorder
    // are still added, with no store.
    std::optional<replay::ReplayStore> store;
    if (WritesPlayerReplays(o_) && !Folder(o_).empty()) store.emplace(Folder(o_));
    // The store is captured by value because the local is gone when the host calls this. The three
    // service pointers are null until then, and remain so in a replay, hence the null checks
    // elsewhere.
    setup.addInput = [this, store](platform::Host& host) {
#ifndef __EMSCRIPTEN__
        // A bot's run has no one to play a daily run.
        if (!o_.autoplay && !o_.demo) {
            daily::DailyMenu::Config cfg;
            cfg.queueFolder = DailyQueueFolder(o_);
            for (const game::SongDTO& song : scene::LoadSongSet(scene::DataDir() / "songs"))
                cfg.builtInSongs.push_back(song.name);
            dailyMenu_ = &host.AddService<daily::DailyMenu>(cfg);
        }
#endif
        // The list takes its keys (Escape) before the recorder writes them down.
        menu_ = &host.AddService<replay::ReplayMenu>(store);
        recorder_ = &host.AddService<replay::ReplayRecorder>(header_, o_.record, store);
    };
}

bool ReplaySession::CheckSong(platform::Host&) {
    if (!replay_) return true;
    std::string why = replay::CheckSong(*replay_);
    if (why.empty()) return true;
    platform::Log::Error(o_.replay + ": " + why + "; it cannot be played here");
    return false;
}

void ReplaySession::Started(platform::Host&) {
    // A replay's own presses of the button do nothing: what it shows is already decided.
    game::GuiManager::onWatchReplay.Subscribe([this] {
        if (!replay_) watchAsked_ = true;
    });
}

long long ReplaySession::Frames(long long requested, bool window) const {
    if (!replay_ || requested >= 0) return requested;
    // A replay of 1000 ticks runs for 1180 in a window and 1000 without one; --frames 500 gives
    // 500 in both.
    return replay_->ticks + (window ? kHoldTicks : 0);
}

void ReplaySession::BeforeFrame(platform::Host& host) {
    if (!replay_) return;
    // Set on each frame, so drawing comes back by itself: with runStart 300, ticks 0 to 299 are
    // skipped and 300 is drawn.
    if (auto* renderer = host.GetService<platform::Renderer>())
        renderer->SetSkipDrawing(host.time().frameCount < replay_->runStart);
}

bool ReplaySession::Hurrying(platform::Host& host) const {
    return replay_ && host.time().frameCount < replay_->runStart;
}

void ReplaySession::AfterFrame(platform::Host& host) {
    if (watchAsked_) {
        // Cleared before the attempt, so one press gives one try even when there is no run to
        // watch.
        watchAsked_ = false;
        if (recorder_ && recorder_->lastRun())
            StartWatch(host, *recorder_->lastRun());
        else
            platform::Log::Warning("no replay of this run to watch");
    }
    DailyRequests(host);
    if (!menu_) return;
    replay::ReplayMenu::Request r = menu_->TakeRequest();
    if (r.kind == replay::ReplayMenu::Request::None) return;
    if (r.kind == replay::ReplayMenu::Request::Export) return StartExport(r.file);
    replay::Replay run;
    if (std::string why = replay::LoadReplay(r.file, run); !why.empty()) {
        platform::Log::Warning(why);
        return;
    }
    StartWatch(host, run);
}

void ReplaySession::StartWatch(platform::Host& host, const replay::Replay& run) {
    std::string why;
    // A null result means the watch did not start, and `why` holds the reason.
    watch_ = replay::Watch::Start(host, run, why);
    if (!watch_) platform::Log::Warning("cannot watch the replay: " + why);
}

void ReplaySession::StartExport(const std::filesystem::path& file) {
    replay::Replay run;
    std::string why = replay::LoadReplay(file, run);
    // The videos folder sits beside the replays folder: /tmp/a/replays/x.dat is exported to
    // /tmp/a/videos/x.webm.
    std::filesystem::path out =
        Folder(o_).parent_path() / "videos" / file.filename().replace_extension(".webm");
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    // A failed load skips the start and leaves export_ null, so the branch below reports both
    // kinds of failure.
    if (why.empty()) export_ = video::ReplayVideo::Start(run, out.string(), why);
    if (!export_) {
        platform::Log::Warning("cannot export the replay: " + why);
        menu_->ShowExport("NO VIDEO", 0, why, true);
        return;
    }
    exportFile_ = out;
    menu_->ShowExport("EXPORTING VIDEO", 0, out.filename().string(), false);
}

void ReplaySession::DailyRequests(platform::Host& host) {
#ifndef __EMSCRIPTEN__
    // While something else has the window the request is not taken from the menu at all.
    if (!dailyMenu_ || WindowTaken()) return;
    daily::DailyMenu::Request r = dailyMenu_->TakeRequest();
    if (r.kind == daily::DailyMenu::Request::Watch) return StartWatch(host, r.replay);
    if (r.kind != daily::DailyMenu::Request::Play) return;
    std::string why;
    daily_ = daily::DailyGame::Open(host, r.pick, why);
    if (!daily_) platform::Log::Warning("cannot play the daily run: " + why);
#else
    (void)host;
#endif
}

void ReplaySession::DailyFrame(platform::Host& host, double now) {
#ifndef __EMSCRIPTEN__
    daily_->Frame(now);
    if (daily_->restarting()) {
        // Copied before the reset, which destroys the game that holds the pick. The old game must
        // be gone before Open takes the host again.
        const daily::DailyPick pick = daily_->pick();
        daily_.reset();
        std::string why;
        daily_ = daily::DailyGame::Open(host, pick, why);
        if (!daily_) dailyMenu_->RunLeft();
        return;
    }
    if (daily_->over()) {
        const daily::DailyPick pick = daily_->pick();
        // The result is dereferenced only once over() is true, and copied because the reset below
        // destroys its owner.
        const replay::Replay run = *daily_->result();
        daily_.reset();  // the player's game comes back before its panel shows
        dailyMenu_->RunOver(pick, run);
    } else if (daily_->abandoned()) {
        daily_.reset();
        dailyMenu_->RunLeft();
    }
#else
    (void)host;
    (void)now;
#endif
}

void ReplaySession::TakenFrame(platform::Host& host, double now) {
    if (daily_) return DailyFrame(host, now);
    if (watch_) {
        watch_->Frame(now);
        if (watch_->done()) watch_.reset();  // back where the player was: the game ticks again
        return;
    }
    if (!export_) return;
    // Checked before the next slice, so a cancelled export encodes nothing more.
    if (menu_->ExportCancelled(host)) {
        export_.reset();
        menu_->ShowExport("NO VIDEO", 0, "cancelled: no video written", true);
        return;
    }
    // Step returns false when there is no more to encode; Finish then tells whether the file was
    // written. The last argument of ShowExport is false while an export runs and true once it has
    // ended.
    if (!export_->Step(kExportSlice)) {
        bool ok = export_->Finish();
        export_.reset();
        menu_->ShowExport(ok ? "VIDEO EXPORTED" : "NO VIDEO", ok ? 1 : 0,
                          ok ? "saved to " + exportFile_.string() : "could not write " + exportFile_.string(),
                          true);
    } else {
        menu_->ShowExport("EXPORTING VIDEO", export_->done(), exportFile_.filename().string(), false);
    }
    // The game does not tick during an export, so the progress box is drawn from here; a watch or
    // daily run has returned above.
    host.Draw();
}

bool ReplaySession::Finish(platform::Host& host) {
    // A watch, an export or a daily run still running ends with the game; the game's state
    // comes back first.
    daily_.reset();
    watch_.reset();
#ifndef __EMSCRIPTEN__
    if (dailyMenu_) dailyMenu_->Finish();
#endif
    // An unfinished export is dropped without calling its Finish.
    export_.reset();
    if (recorder_) recorder_->Finish(host);
    // Without a recorder, as in a replay, there is nothing to write and the result is true.
    return !recorder_ || recorder_->recordWritten();
}

}  // namespace app
