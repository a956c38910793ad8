#pragma once
// Tweens: timed animations of a value towards an end value, advanced by the Tweener service.
//
//     Tween::Scale(t, {1, 1, 1}, 0.3f).SetEase(Ease::OutCubic).OnComplete([this] { Hide(); });
//
// Every tween is bound to a target object. It ends silently (no final value, no callback) once
// the target is destroyed, and the target is the key for Tweens::IsTweening and Tweens::Kill.
// Transform tweens are bound to the Transform, not to its GameObject.
//
// A tween reads its start value when it starts, that is on its first update after the delay,
// and from then on sets a value every frame. Game-time tweens advance by the frame's scaled
// time and stand still at time scale 0; real-time ones (SetUpdate(true)) advance by the
// unscaled frame time.

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace platform {

class Transform;
class Tweener;

enum class LoopType : uint8_t {
    Restart,      // every loop runs from the start value to the end value
    Yoyo,         // every other loop runs backwards
    Incremental,  // every loop starts where the previous one ended
};

enum class RotateMode : uint8_t {
    Fast,       // the shorter way round, never more than 180 degrees
    Beyond360,  // numerically from the start angle to the end angle, full turns included
};

// SetLoops(kInfiniteLoops) or SetLoops(INT_MAX) loops forever; loops are counted, not
// stepped through, so neither costs anything per loop.
constexpr int kInfiniteLoops = -1;

// Value tweens ease with this unless told otherwise; punch, shake and text reveal use Linear.
constexpr Ease kDefaultEase = Ease::OutQuad;

namespace detail {
// Any tweened value as up to four floats: float, Vec2, Vec3 and Color.
using TweenValue = std::array<float, 4>;
inline TweenValue ToTweenValue(float v) {
    return {v, 0, 0, 0};
}
inline TweenValue ToTweenValue(Vec2 v) {
    return {v.x, v.y, 0, 0};
}
inline TweenValue ToTweenValue(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
inline TweenValue ToTweenValue(Color c) {
    return {c.r, c.g, c.b, c.a};
}
inline TweenValue ToTweenValue(int v) {
    return {static_cast<float>(v), 0, 0, 0};
}
}  // namespace detail

// A weak handle to a tween. Reads as inactive once the tween has ended (completed, killed, or
// its target destroyed), and every setting on an inactive handle does nothing, so keeping a
// handle around is always safe. Settings are meant to be given right after creation; those
// about the start (delay, relative, From) have no effect once the tween has started.
class TweenHandle {
  public:
    TweenHandle() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    TweenHandle& SetEase(Ease ease);
    // Waits this long (in the tween's own time) before it starts; only before the first loop.
    TweenHandle& SetDelay(float seconds);
    // Total number of plays: 1 is once; kInfiniteLoops or INT_MAX loop forever; 0 means 1.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: advance in real time, also while the time scale is 0.
    TweenHandle& SetUpdate(bool realTime);
    // Rounds every value it sets to whole units (moves of UI and world objects), the last included.
    TweenHandle& SetSnapping(bool snapping = true);
    // The end value is an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    TweenHandle& SetId(std::string id);
    // Runs once, after the final value has been set; never for a tween that loops forever,
    // unless it is killed with completion.
    TweenHandle& OnComplete(std::function<void()> fn);
    // Sets the value to `from` now and tweens from it to the value the target had.
    template <class T>
    TweenHandle& From(const T& from) {
        return FromValue(detail::ToTweenValue(from));
    }

    // Ends the tween; with complete, jumps to its final value and runs its completion first.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

  private:
    friend class Tweener;
    TweenHandle(Tweener& owner, uint32_t slot, uint32_t generation);
    TweenHandle& FromValue(const detail::TweenValue& from);

    Ref<Tweener> owner_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {

template <class T>
T FromTweenValue(const TweenValue& v) {
    if constexpr (std::is_same_v<T, float>) return v[0];
    if constexpr (std::is_same_v<T, int>) return static_cast<int>(std::lround(v[0]));
    if constexpr (std::is_same_v<T, Vec2>) return {v[0], v[1]};
    if constexpr (std::is_same_v<T, Vec3>) return {v[0], v[1], v[2]};
    if constexpr (std::is_same_v<T, Color>) return {v[0], v[1], v[2], v[3]};
}
template <class T>
constexpr uint8_t kDims = std::is_same_v<T, Vec2>    ? 2
                          : std::is_same_v<T, Vec3>  ? 3
                          : std::is_same_v<T, Color> ? 4
                                                     : 1;

// An empty std::function or a null function pointer is no callable.
template <class F>
bool Present(const F& f) {
    if constexpr (std::is_constructible_v<bool, const F&>)
        return static_cast<bool>(f);
    else
        return true;
}

TweenHandle StartCustom(Object& target, uint8_t dims, bool snappable, std::function<TweenValue()> get,
                        std::function<void(const TweenValue&)> set, const TweenValue& end, float duration,
                        const char* what);

template <class T, class Get, class Set>
TweenHandle Custom(Object& target, Get get, Set set, T end, float duration, const char* what) {
    if (!Present(get) || !Present(set))
        return StartCustom(target, kDims<T>, false, nullptr, nullptr, ToTweenValue(end), duration, what);
    return StartCustom(
        target, kDims<T>, !std::is_same_v<T, Color>,
        [g = std::move(get)]() mutable { return ToTweenValue(static_cast<T>(g())); },
        [f = std::move(set)](const TweenValue& v) mutable { f(FromTweenValue<T>(v)); }, ToTweenValue(end),
        duration, what);
}

}  // namespace detail

// Creating tweens on the current Host's Tweener. Without one installed, each call logs an
// error and returns an inactive handle.
namespace Tween {

// Transform tweens; targets the Transform.
TweenHandle Move(Transform& t, Vec3 end, float duration);
TweenHandle LocalMove(Transform& t, Vec3 end, float duration);
// One coordinate only; the others stay free for other code to change meanwhile.
TweenHandle MoveX(Transform& t, float end, float duration);
TweenHandle MoveY(Transform& t, float end, float duration);
TweenHandle LocalMoveX(Transform& t, float end, float duration);
TweenHandle LocalMoveY(Transform& t, float end, float duration);
TweenHandle Rotate(Transform& t, float endDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform& t, float endDegrees, float duration, RotateMode mode = RotateMode::Fast);
// Local scale.
TweenHandle Scale(Transform& t, Vec3 end, float duration);
TweenHandle Scale(Transform& t, float end, float duration);

// Punch: oscillates from the start value towards start + punch and back, `vibrato` times per
// second, each swing smaller than the last; `elasticity` (0..1) is how far the swings go past
// the start value on the other side. With vibrato 0 it is one pulse out and back. Always ends
// exactly at the start value.
TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Shake: moves between random offsets up to `strength` in the xy plane, back and forth
// `vibrato` times per second; each new direction is the opposite of the last one turned by up
// to `randomness` degrees (0: back and forth on one line; 180: anywhere). With fadeOut the
// offsets shrink towards the end. Always ends exactly at the start value. Random draws come
// from the Host's seeded generator, so headless runs repeat.
TweenHandle ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
TweenHandle ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);
TweenHandle ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

// Generic tweens for properties the tween facility does not know: the renderer, UI and audio
// wrap these. `get` and `set` are any callables (lambdas, std::function) that read and write
// the value; the getter is read once, when the tween starts. They are templates so that the
// setter is called without a second indirection every frame.
template <class Get, class Set>
TweenHandle Float(Object& target, Get get, Set set, float end, float duration) {
    return detail::Custom<float>(target, std::move(get), std::move(set), end, duration, "float");
}
template <class Get, class Set>
TweenHandle Int(Object& target, Get get, Set set, int end, float duration) {
    return detail::Custom<int>(target, std::move(get), std::move(set), end, duration, "int");
}
template <class Get, class Set>
TweenHandle Vector2(Object& target, Get get, Set set, Vec2 end, float duration) {
    return detail::Custom<Vec2>(target, std::move(get), std::move(set), end, duration, "vector");
}
template <class Get, class Set>
TweenHandle Vector3(Object& target, Get get, Set set, Vec3 end, float duration) {
    return detail::Custom<Vec3>(target, std::move(get), std::move(set), end, duration, "vector");
}
// Colours never snap.
template <class Get, class Set>
TweenHandle Color(Object& target, Get get, Set set, platform::Color end, float duration) {
    return detail::Custom<platform::Color>(target, std::move(get), std::move(set), end, duration, "colour");
}
// Opacity (a colour's alpha, a group's opacity).
template <class Get, class Set>
TweenHandle Fade(Object& target, Get getAlpha, Set setAlpha, float endAlpha, float duration) {
    return detail::Custom<float>(target, std::move(getAlpha), std::move(setAlpha), endAlpha, duration,
                                 "fade");
}
// A UI rectangle's anchored position.
template <class Get, class Set>
TweenHandle AnchoredMove(Object& target, Get get, Set set, Vec2 end, float duration) {
    return detail::Custom<Vec2>(target, std::move(get), std::move(set), end, duration, "anchored move");
}
// Reveals endText left to right, one character (UTF-8 code point) at a time. With scramble, each
// position not yet revealed whose final character is a digit shows a random digit, and other
// unrevealed characters show as they are, so the text keeps its length (a score counting up);
// without it, unrevealed characters are not shown.
TweenHandle Text(Object& target, std::function<void(const std::string&)> set, std::string endText,
                 float duration, bool scramble = false);

}  // namespace Tween

// Queries and cancellation on the current Host's Tweener (no-ops without one).
namespace Tweens {
// True while a tween bound to target has not ended (waiting in its delay counts).
bool IsTweening(const Object& target);
// Ends the target's tweens and returns how many; with complete, each jumps to its final value
// and runs its completion, in creation order.
int Kill(const Object& target, bool complete = false);
int KillById(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
}  // namespace Tweens

}  // namespace platform
