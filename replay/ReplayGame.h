#pragma once
// A replay played by a game of its own inside this process: a second host, headless, with the
// replay's seed, size, ads, music and preference values (in memory: no file is read or
// written), its input coming from the replay. The game that was running keeps its state: its
// class-wide values are taken aside while this one lives and handed back when it goes, so
// nothing of the player's game (score, best, unlocks, preferences) is touched. While a
// ReplayGame lives the other game must not tick.
//
// The same steps prepare `ticles --replay FILE` (ReplaySession) and the games watched or
// exported from inside the running game (Watch, ReplayExport).

#include <memory>
#include <string>

#include "replay/Replay.h"

namespace platform {
class Host;
class Prefs;
}  // namespace platform
namespace scene {
struct ClassState;
struct Setup;
}  // namespace scene

namespace replay {

// Empty when `r` was recorded by this version of the game; else one line naming `name`.
std::string CheckVersion(const Replay& r, const std::string& name);
// The preference values the session started with, in place of whatever `prefs` held.
void ApplyPrefs(platform::Prefs& prefs, const Replay& r);
// The scene's frame size, music folder and ads as recorded; the player of `r` (and its
// scripted clicks) joins the input when the scene is installed. `r` must outlive the setup.
void ConfigureSetup(scene::Setup& setup, const Replay& r);
// After the first scene load: empty when the replay's song is in this game with the same
// audio; else why not.
std::string CheckSong(const Replay& r);

class ReplayGame {
public:
    struct Options {
        std::string trace;  // the second game's event trace (tests); empty: none
    };
    // Null, with one line in `why`, when the replay cannot be played here.
    static std::unique_ptr<ReplayGame> Open(const Replay& replay, const Options& options, std::string& why);
    static std::unique_ptr<ReplayGame> Open(const Replay& replay, std::string& why) {
        return Open(replay, Options{}, why);
    }
    ~ReplayGame();
    ReplayGame(const ReplayGame&) = delete;
    ReplayGame& operator=(const ReplayGame&) = delete;

    platform::Host& host() { return *host_; }
    const Replay& replay() const { return replay_; }

    // Runs ticks, undrawn, until the run's first touch (the game leaves its waiting screen
    // after the run's start), for at most `budgetSeconds` of wall time. True once there, or
    // when the replay ends before it.
    bool SkipToRun(double budgetSeconds);
    bool atRun() const { return runTick_ >= 0; }
    // The tick of the run's first touch (valid once atRun).
    long long runTick() const { return runTick_; }
    // Ticks from the first touch to the end (the count the replay list shows), and how far the
    // game is into them.
    long long length() const;
    long long position() const;
    bool ended() const;
    // One tick; nothing once the replay has ended.
    void Tick();
    // One tick even past the end: no input is left, so the game-over screen goes on as it did
    // when the run was played (its score's reveal), up to `settleTicks` after the end. False
    // once there.
    bool TickPastEnd(long long settleTicks);

private:
    ReplayGame() = default;
    long long origin() const;
    std::shared_ptr<scene::ClassState> saved_;  // the running game's class-wide values
    Replay replay_;
    std::unique_ptr<platform::Host> host_;
    long long runTick_ = -1;
};

}  // namespace replay
