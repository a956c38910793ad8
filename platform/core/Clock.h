#pragma once
// Where frame time comes from: the wall clock, or a virtual clock that advances exactly
// 1/fps per frame so that headless runs and tests are deterministic, real-time waits included.

#include <chrono>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Called once per frame; returns the seconds since the clock started.
    virtual double Advance() = 0;
    virtual bool isVirtual() const = 0;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int fps = 60) : step_(1.0 / fps) {}
    double Advance() override { return static_cast<double>(++frames_) * step_; }
    bool isVirtual() const override { return true; }
    double step() const { return step_; }

private:
    double step_;
    long long frames_ = 0;
};

class WallClock final : public Clock {
public:
    WallClock() : start_(std::chrono::steady_clock::now()) {}
    double Advance() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    bool isVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace platform
