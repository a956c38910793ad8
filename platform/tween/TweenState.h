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

namespace platform {
class Transform;
}

namespace platform::detail {

enum class TweenKind : uint8_t { Value, Punch, Shake, Text };

// Transform properties are set directly; anything else goes through the setter.
enum class TweenProperty : uint8_t {
    Custom,
    Position,
    PositionX,
    PositionY,
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    LocalScale,
    Rotation,
    LocalRotation,
};

struct TextReveal {
    std::function<void(const std::string&)> set;
    std::string endText;
    std::vector<uint32_t> charStarts;  // byte offset of every code point, then endText.size()
    std::string shown;                 // reused between frames so that revealing does not allocate
    bool scramble = false;
};

struct TweenState {
    // Fields read every frame come first, so that the update touches few cache lines per tween.
    bool alive = true;
    bool started = false;
    TweenKind kind = TweenKind::Value;
    TweenProperty property = TweenProperty::Custom;
    uint8_t dims = 1;  // how many of the four floats carry the value
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool snapping = false;
    bool snappable = true;  // false for colours
    int swings = 1;         // punch half-waves or shake segments, fixed at the start
    int loops = 1;          // total plays; negative: forever
    float duration = 0;
    float delay = 0;     // counts down to 0 before the start
    float position = 0;  // seconds into the current loop, in [0, duration)
    int64_t completedLoops = 0;
    // The target's identity: alive while the object table holds this generation in its slot.
    uint32_t targetSlot = 0;
    uint32_t targetGeneration = 0;
    Ref<Object> target;
    Transform* transform = nullptr;  // the target, for Transform properties
    std::function<void(const TweenValue&)> set;
    // Values: start and end as read or given; for punch and shake, start is the rest value and
    // strength the size of the motion.
    TweenValue start{};
    TweenValue end{};
    TweenValue strength{};
    float elasticity = 1;

    // Shake: the segment being played, between two offsets drawn at random.
    int shakeSegment = -1;  // -1: no segment drawn yet in this loop
    float shakeAngle = 0;   // direction of shakeTo, degrees
    float randomness = 0;
    bool fadeOut = true;
    TweenValue shakeFrom{};
    TweenValue shakeTo{};

    // Read at the start or the end only.
    bool relative = false;
    bool shortestAngle = false;  // a rotation that turns the short way
    bool hasFrom = false;        // start and end were fixed by From
    float vibrato = 0;
    uint32_t slot = 0;  // the handle slot in the owning Tweener
    std::function<TweenValue()> get;
    std::function<void()> onComplete;
    std::unique_ptr<TextReveal> text;
    std::string id;

    bool infinite() const { return loops < 0; }
};

}  // namespace platform::detail
