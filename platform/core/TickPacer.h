#pragma once
// How many simulation ticks a display frame runs: every tick whose time has come on the
// display's clock (tick k is due at k / tickRate seconds), none on a display faster than the
// ticks, several on a slower one or after a slow frame.
//
// The catch-up is capped at kMaxCatchUp ticks per display frame (67 ms of game time). That
// covers displays down to 15 Hz; a longer hitch (a stall, a debugger, a dragged window) loses
// the rest of its time instead of fast-forwarding the player past hazards they never saw,
// and a machine too slow for 60 ticks a second slows the game down rather than spiralling
// (each catch-up making the next frame slower still).

namespace platform {

class TickPacer {
public:
    static constexpr int kMaxCatchUp = 4;

    explicit TickPacer(int tickRate = 60) : rate_(tickRate) {}

    // `now`: the display clock's seconds at this display frame. Returns the ticks to run.
    int Due(double now) {
        // The small epsilon keeps i/fps * tickRate from landing a hair below a whole tick.
        auto target = static_cast<long long>((now - dropped_) * rate_ + 1e-6) + 1;
        long long n = target - handed_;
        if (n < 0) n = 0;
        if (n > kMaxCatchUp) {
            dropped_ += static_cast<double>(n - kMaxCatchUp) / rate_;
            n = kMaxCatchUp;
        }
        handed_ += n;
        return static_cast<int>(n);
    }
    long long ticksHanded() const { return handed_; }
    // Seconds of display time the cap has dropped so far.
    double dropped() const { return dropped_; }

private:
    int rate_;
    long long handed_ = 0;
    double dropped_ = 0;
};

}  // namespace platform
