#pragma once
// The display's clock, which decides when a display frame happens (and so how many simulation
// ticks it runs, see TickPacer.h): the wall clock in a window, or a virtual clock whose frame i
// comes at exactly i/fps seconds, for headless runs that emulate a display rate. The game's own
// time never reads either: it advances by tick.

#include <chrono>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Called once per display frame; returns the seconds since the first frame.
    virtual double Advance() = 0;
    virtual bool isVirtual() const = 0;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int fps = 60) : step_(1.0 / fps) {}
    double Advance() override { return static_cast<double>(frames_++) * step_; }
    bool isVirtual() const override { return true; }
    double step() const { return step_; }

private:
    double step_;
    long long frames_ = 0;
};

class WallClock final : public Clock {
public:
    double Advance() override {
        auto now = std::chrono::steady_clock::now();
        if (!started_) {
            started_ = true;
            start_ = now;
        }
        return std::chrono::duration<double>(now - start_).count();
    }
    bool isVirtual() const override { return false; }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace platform
