#pragma once
// A replay watched in the game's own window: a ReplayGame whose pictures the window shows from
// the run's first touch, under an overlay with a REPLAY badge, a progress bar with the run's
// length, pause, speeds x1, x2 and x4 and a way back. While it plays the player's game does not
// tick; the window's input still reaches it through that game's own input service, and the
// watched game's mix plays on its sound device (at x1, not paused).
//
// Controls: the overlay's buttons; Space or P pauses, 1, 2 and 4 (or Right) set the speed,
// Escape or Backspace goes back. Without a window (a headless run) the watch plays to the end
// and goes back by itself.

#include <memory>
#include <string>

#include "replay/ReplayGame.h"
#include "scene/ReplayScreens.h"

namespace platform {
class Host;
}

namespace replay {

class Watch {
public:
    // Null, with one line in `why`, when the replay cannot be played here.
    static std::unique_ptr<Watch> Start(platform::Host& live, const Replay& replay, std::string& why,
                                        const ReplayGame::Options& options = {});
    ~Watch();

    // One display frame at `now` seconds of the display's clock: the window's input, the ticks
    // due at the chosen speed (the ticks before the run's first touch, undrawn, within a frame's
    // budget), and the picture.
    void Frame(double now);
    // The player went back (or asked to quit): the caller ends the watch.
    bool done() const { return done_; }

    void SetSpeed(int speed);
    void SetPaused(bool paused);
    void Back() { done_ = true; }
    int speed() const { return speed_; }
    bool paused() const { return paused_; }
    ReplayGame& game() { return *game_; }

private:
    Watch(platform::Host& live, std::unique_ptr<ReplayGame> game);
    void ReadInput();
    void ShowOverlay();

    platform::Host& live_;
    std::unique_ptr<ReplayGame> game_;
    scene::ReplayOverlay overlay_;
    bool window_ = false;  // the player's game draws to a window (else the watch is headless)
    int speed_ = 1;
    bool paused_ = false;
    bool done_ = false;
    double last_ = -1;  // the display clock at the last frame
    double owed_ = 0;   // ticks due but not run yet, at the chosen speed
};

// While another game plays in the window, the player's game does not tick: its window's input
// service reads the events here instead, into `live`'s pointer (this frame's parts cleared
// first). False when `live` has no window.
bool PumpWindowInput(platform::Host& live);
// "m:ss" of `ticks` at `fps`.
std::string FormatTicks(long long ticks, int fps);

}  // namespace replay
