#pragma once
// A timed sequence: a list of steps that run on the frame loop, waiting in game time, in real
// time, for frames, or for a condition. A component starts one with StartSequence; the steps
// before the first wait run at once, inside that call.

#include <functional>
#include <vector>

namespace platform {

class Sequence {
public:
    enum class Kind { Do, Wait, WaitRealtime, WaitFrame, Until };
    struct Step {
        Kind kind;
        float seconds = 0;
        std::function<void()> action;
        std::function<bool()> condition;
    };

    Sequence& Do(std::function<void()> action) {
        steps_.push_back({Kind::Do, 0, std::move(action), {}});
        return *this;
    }
    // Waits for this much game time (frozen while the time scale is 0).
    Sequence& Wait(float seconds) {
        steps_.push_back({Kind::Wait, seconds, {}, {}});
        return *this;
    }
    // Waits for this much real time, whatever the time scale.
    Sequence& WaitRealtime(float seconds) {
        steps_.push_back({Kind::WaitRealtime, seconds, {}, {}});
        return *this;
    }
    Sequence& WaitFrame() {
        steps_.push_back({Kind::WaitFrame, 0, {}, {}});
        return *this;
    }
    // Checked once per frame (first at once) until it returns true.
    Sequence& Until(std::function<bool()> condition) {
        steps_.push_back({Kind::Until, 0, {}, std::move(condition)});
        return *this;
    }
    // After the last step, start again from the first (forever, until stopped).
    Sequence& Loop() {
        loop_ = true;
        return *this;
    }

    const std::vector<Step>& steps() const { return steps_; }
    bool loops() const { return loop_; }

private:
    std::vector<Step> steps_;
    bool loop_ = false;
};

}  // namespace platform
