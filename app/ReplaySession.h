#pragma once
// The executable's side of replays: a recorded session (every run written to the player's
// replay folder, or the whole session to --record FILE), or a replay played back with
// --replay FILE. App.cpp calls these at the points of start-up named below.

#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/Replay.h"

namespace platform {
class Host;
struct HostConfig;
}  // namespace platform
namespace scene {
struct Setup;
}

namespace app {

class ReplayPlayer;
class ReplayRecorder;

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
    // Frames to run: a replay plays its ticks unless --frames says otherwise.
    long long Frames(long long requested) const;
    bool Finished(platform::Host& host) const;
    // When the game stops: what is left is written.
    void Finish(platform::Host& host);

    // Whether this command line writes into the player's replay folder: not a replay, not with
    // --no-prefs, and not the bot's runs (--demo, --autoplay) unless --prefs or --record is given.
    static bool WritesPlayerReplays(const Options& o);

private:
    const Options& o_;
    std::optional<Replay> replay_;
    Replay header_;
    ReplayRecorder* recorder_ = nullptr;
    ReplayPlayer* player_ = nullptr;
};

}  // namespace app
