#pragma once
// The executable's side of replays: a recorded session (every run written to the player's
// replay folder, or the whole session to --record FILE), or a replay played back with
// --replay FILE. App.cpp calls these at the points of start-up named below.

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
class ReplayPlayer;
class ReplayRecorder;
}  // namespace replay

namespace app {

class ReplaySession {
public:
    explicit ReplaySession(const Options& options) : o_(options) {}

    // Before the host: reads --replay FILE. False when it cannot be played (one line said so;
    // exit with code 2).
    bool Load();
    bool playing() const { return replay_.has_value(); }
    // The host's seed, clock rate and preference file, from the replay when one plays.
    void ConfigureHost(platform::HostConfig& cfg) const;
    // After the host, before the scene: the replay's preference values go in, or the
    // recorder's header takes the player's.
    void HostReady(platform::Host& host);
    // The scene's size, ads and music from the replay; the recorder or player joins the input.
    void ConfigureSetup(scene::Setup& setup);
    // After the first scene load: the replay's song must be the one this game has. False when
    // it is not (one line; exit 2).
    bool CheckSong(platform::Host& host);
    // After the first scene load: the game-over screen's "watch replay" is wired.
    void Started(platform::Host& host);
    // Frames to run: a replay plays its ticks unless --frames says otherwise; in a window it
    // then holds the last picture a moment.
    long long Frames(long long requested, bool window) const;
    // Around each frame: a replay runs ahead to its run without drawing; a watch asked for
    // on the game-over screen starts here.
    void BeforeFrame(platform::Host& host);
    void AfterFrame(platform::Host& host);
    // The replay is running ahead: the frame loop does not wait for the display.
    bool Hurrying(platform::Host& host) const;
    // When the game stops: what is left is written. False when --record could not be written
    // (one line said so; exit with code 1).
    bool Finish(platform::Host& host);

    // Whether this command line writes into the player's replay folder: not a replay, not with
    // --no-prefs, and not the bot's runs (--demo, --autoplay) unless --prefs is given (--record
    // FILE is still written).
    static bool WritesPlayerReplays(const Options& o);

private:
    const Options& o_;
    std::optional<replay::Replay> replay_;
    replay::Replay header_;
    replay::ReplayRecorder* recorder_ = nullptr;
    replay::ReplayPlayer* player_ = nullptr;
    bool watchAsked_ = false;
    int watchPid_ = -1;      // the game playing the replay in its own window
    std::string watchFile_;  // the replay it plays, removed when it ends
    bool watchHeadless_ = false;
    void Watch(platform::Host& host);
    void ReapWatch(bool wait);
};

}  // namespace app
