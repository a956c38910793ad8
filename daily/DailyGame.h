#pragma once
// The daily run: a game of its own inside this process, as a watched replay is, but live —
// drawn in the player's window at the pace of the display, playing from the window's input.
// It has the day's seed and song, adverts off, and the preference values of a new player in
// memory (the day's song chosen), so everyone plays the same level on the same terms and the
// player's own game, state and preference file stay as they were. It is recorded from its own
// first tick to its run's game over: that replay is what the board verifies.
//
// While it lives the player's game does not tick (its class-wide values are taken aside and
// handed back when this one goes). Without a window every Frame is one tick and nobody plays:
// the run starts by itself and ends where its ball falls (tests script more input).

#include <memory>
#include <optional>
#include <string>

#include "daily/DailyDay.h"
#include "platform/core/Input.h"
#include "replay/Replay.h"

namespace platform {
class Host;
class ScriptedInput;
}  // namespace platform
namespace scene {
struct ClassState;
}
namespace replay {
class ReplayRecorder;
}

namespace daily {

class DailyGame {
public:
    // Null, with one line in `why`, when the day cannot be played here (its song is not in
    // this game). `live`: the player's game, whose window and sound device this one uses.
    static std::unique_ptr<DailyGame> Open(platform::Host& live, const DailyPick& pick, std::string& why);
    ~DailyGame();
    DailyGame(const DailyGame&) = delete;
    DailyGame& operator=(const DailyGame&) = delete;

    // The preference values the daily run starts from: a new player's, with the day's song.
    static nlohmann::json StartPrefs(const std::string& song);

    // One display frame at `now` seconds: the window's input, the ticks due, the picture.
    void Frame(double now);
    // One tick (tests; Frame calls it).
    void Tick();
    // The run reached its game over: its replay is in `result`.
    bool over() const { return result_.has_value(); }
    const std::optional<replay::Replay>& result() const { return result_; }
    // The player left before the end (Backspace, or the window closed).
    bool abandoned() const { return abandoned_; }
    // The player started over from the pause screen: the attempt ends, and a new one (a new
    // game, a new replay) takes its place.
    bool restarting() const { return restart_; }

    const DailyPick& pick() const { return pick_; }
    platform::Host& host() { return *host_; }
    platform::ScriptedInput& input() { return *input_; }

private:
    DailyGame(platform::Host& live, DailyPick pick) : live_(live), pick_(std::move(pick)) {}
    void ReadWindow();

    platform::Host& live_;
    DailyPick pick_;
    std::shared_ptr<scene::ClassState> saved_;
    replay::Replay header_;
    std::unique_ptr<platform::Host> host_;
    platform::ScriptedInput* input_ = nullptr;
    replay::ReplayRecorder* recorder_ = nullptr;
    std::optional<replay::Replay> result_;
    bool window_ = false;
    bool abandoned_ = false;
    bool restart_ = false;
    int unloads_ = 0;                    // scene loads of the daily game since its first
    int liveAt_ = -1;                    // the count when its run began
    platform::PointerState fromWindow_;  // the window's input not yet given to a tick
    double last_ = -1;
    double owed_ = 0;
};

}  // namespace daily
