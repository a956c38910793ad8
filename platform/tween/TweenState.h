#pragma once
// One running tween as the Tweener stores it: a plain struct in a vector, updated in place.
// Only the tween files use it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace platform::detail {

enum class TweenKind : uint8_t { Value, Punch, Shake, Text };

struct TextReveal {
    std::function<void(const std::string&)> set;
    std::string endText;
    std::vector<uint32_t> charStarts;  // byte offset of every code point, then endText.size()
    std::string shown;                 // reused between frames so that revealing does not allocate
    bool scramble = false;
};

struct TweenState {
    // Identity.
    uint32_t slot = 0;  // the handle slot in the owning Tweener
    Ref<Object> target;
    uint32_t targetSlot = 0;  // the target's identity, kept for the per-target count
    uint32_t targetGeneration = 0;
    std::string id;

    // What it sets. The getter is read once, at the start.
    TweenKind kind = TweenKind::Value;
    uint8_t dims = 1;            // how many of the four floats carry the value
    bool snappable = true;       // false for colours
    bool shortestAngle = false;  // a rotation that turns the short way
    std::function<TweenValue()> get;
    std::function<void(const TweenValue&)> set;
    std::function<void()> onComplete;
    std::unique_ptr<TextReveal> text;

    // Settings.
    float duration = 0;
    float delay = 0;  // counts down to 0 before the start
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // total plays; negative: forever
    bool realTime = false;
    bool snapping = false;
    bool relative = false;
    bool hasFrom = false;  // start and end were fixed by From

    // Values: start and end as read or given; for punch and shake, start is the rest value and
    // strength the size of the motion.
    TweenValue start{};
    TweenValue end{};
    TweenValue strength{};
    float vibrato = 0;
    float elasticity = 1;
    float randomness = 0;
    bool fadeOut = true;

    // Progress.
    bool alive = true;
    bool started = false;
    float position = 0;  // seconds into the current loop, in [0, duration)
    int64_t completedLoops = 0;

    // Shake: the segment being played, between two offsets drawn at random.
    int shakeSegment = -1;  // -1: no segment drawn yet in this loop
    float shakeAngle = 0;   // direction of shakeTo, degrees
    TweenValue shakeFrom{};
    TweenValue shakeTo{};

    bool infinite() const { return loops < 0; }
};

}  // namespace platform::detail
