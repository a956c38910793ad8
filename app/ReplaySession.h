#pragma once
// The executable's side of replays: a recorded session (every run written to the player's
// replay folder, or the whole session to --record FILE), a replay played back with --replay
// FILE (or written as a video with --video), and, inside the player's game, the replay list
// and the replays watched or exported from it, which take the window while they run. App.cpp
// calls these at the points of start-up named below.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "replay/Replay.h"

namespace platform {
class Host;
struct HostConfig;
}  // namespace platform
namespace scene {
struct Setup;
}

namespace replay {
class ReplayMenu;
class ReplayRecorder;
class Watch;
}  // namespace replay
namespace video {
class ReplayVideo;
}
namespace daily {
class DailyGame;
class DailyMenu;
}  // namespace daily

namespace app {

class ReplaySession {
public:
    explicit ReplaySession(const Options& options);
    ~ReplaySession();

    // Before the host: reads --replay FILE. False when it cannot be played (one line said so;
    // exit with code 2).
    bool Load();
    bool playing() const { return replay_.has_value(); }
    // --replay FILE --video OUT: the replay's run as a video, and nothing else. The exit code.
    int WriteVideo(const std::string& file);
    // The host's seed, clock rate and preference file, from the replay when one plays.
    void ConfigureHost(platform::HostConfig& cfg) const;
    // After the host, before the scene: the replay's preference values go in, or the
    // recorder's header takes the player's.
    void HostReady(platform::Host& host);
    // The scene's size, ads and music from the replay; the recorder or player joins the input,
    // and the replay list joins the player's game.
    void ConfigureSetup(scene::Setup& setup);
    // After the first scene load: the replay's song must be the one this game has. False when
    // it is not (one line; exit 2).
    bool CheckSong(platform::Host& host);
    // After the first scene load: the game-over screen's "watch replay" is wired.
    void Started(platform::Host& host);
    // Frames to run: a replay plays its ticks unless --frames says otherwise; in a window it
    // then holds the last picture a moment.
    long long Frames(long long requested, bool window) const;
    // Around each tick: a replay runs ahead to its run without drawing; a watch or an export
    // asked for in the tick starts after it.
    void BeforeFrame(platform::Host& host);
    void AfterFrame(platform::Host& host);
    // The replay is running ahead: the frame loop does not wait for the display.
    bool Hurrying(platform::Host& host) const;
    // A replay watched or exported inside the game, or a daily run, has the window: the game
    // does not tick, and each display frame is TakenFrame's (`now`: the display clock's seconds).
    bool WindowTaken() const { return watch_ || export_ || daily_; }
    void TakenFrame(platform::Host& host, double now);
    // When the game stops: what is left is written. False when --record could not be written
    // (one line said so; exit with code 1).
    bool Finish(platform::Host& host);

    // Whether this command line writes into the player's replay folder: not a replay, not with
    // --no-prefs, and not the bot's runs (--demo, --autoplay) unless --prefs is given (--record
    // FILE is still written).
    static bool WritesPlayerReplays(const Options& o);
    // The player's replay folder for this command line.
    static std::filesystem::path Folder(const Options& o);
    // The daily runs waiting to be sent, beside the replays.
    static std::filesystem::path DailyQueueFolder(const Options& o);

    // The daily run's menu of the player's game (none in a replay, a bot's run or the browser).
    daily::DailyMenu* dailyMenu() { return dailyMenu_; }
    daily::DailyGame* dailyGame() { return daily_.get(); }

private:
    void StartWatch(platform::Host& host, const replay::Replay& run);
    void StartExport(const std::filesystem::path& file);
    void DailyRequests(platform::Host& host);
    void DailyFrame(platform::Host& host, double now);

    const Options& o_;
    std::optional<replay::Replay> replay_;
    replay::Replay header_;
    replay::ReplayRecorder* recorder_ = nullptr;
    replay::ReplayMenu* menu_ = nullptr;
    bool watchAsked_ = false;  // "watch replay" on the game-over screen, in the tick just run
    std::unique_ptr<replay::Watch> watch_;
    std::unique_ptr<video::ReplayVideo> export_;
    std::filesystem::path exportFile_;
    daily::DailyMenu* dailyMenu_ = nullptr;
    std::unique_ptr<daily::DailyGame> daily_;
};

}  // namespace app
