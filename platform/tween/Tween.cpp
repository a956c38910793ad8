/*
 * Builds a TweenState for each kind of tween and hands it to the current Host's Tweener, which
 * stores it and returns a weak handle. The creation functions only fill in the record: the start
 * value is read later, when the Tweener begins the tween. Settings chained on the handle look the
 * record up again by slot and generation on every call, so a call on an ended tween falls through
 * and still returns the handle for chaining. Queries and kills find the Tweener through the
 * current Host, while handles keep a weak reference to the one that made them.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweener.h"

namespace platform {

using detail::ToTweenValue;
using detail::TweenKind;
using detail::TweenState;
using detail::TweenValue;

// ---- Handle -------------------------------------------------------------------------------

TweenHandle::TweenHandle(Tweener& owner, uint32_t slot, uint32_t generation)
    : owner_(&owner), slot_(slot), generation_(generation) {}

namespace {

// The result points into one of the Tweener's vectors, which adding a tween may reallocate, so use
// it at once and never store it. A default handle has no owner and gives null here.
TweenState* Live(const Ref<Tweener>& owner, uint32_t slot, uint32_t generation) {
    Tweener* t = owner.get();
    return t ? t->Lookup(slot, generation) : nullptr;
}

}  // namespace

bool TweenHandle::IsActive() const {
    return Live(owner_, slot_, generation_) != nullptr;
}

// The ease is evaluated afresh each frame, so changing it in mid-run makes the value jump to the
// new curve.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenState* t = Live(owner_, slot_, generation_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    TweenState* t = Live(owner_, slot_, generation_);
    // The delay is only counted down before the start. A negative delay becomes 0.
    if (t && !t->started) t->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenState* t = Live(owner_, slot_, generation_)) {
        // Both spellings of endless become -1, which the Tweener tests as loops < 0. SetLoops(0)
        // gives max(1, 0) = 1, a single play.
        t->loops = (loops < 0 || loops == INT_MAX) ? kInfiniteLoops : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool realTime) {
    // The clock is chosen every frame, so this also works in mid-run, and it governs the delay
    // too.
    if (TweenState* t = Live(owner_, slot_, generation_)) t->realTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::SetSnapping(bool snapping) {
    if (TweenState* t = Live(owner_, slot_, generation_)) t->snapping = snapping;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    TweenState* t = Live(owner_, slot_, generation_);
    // The offset is added to the start value once, at the start. It takes precedence over the
    // short way round of a rotation, and does nothing after From, which has already fixed both
    // ends.
    if (t && !t->started) t->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string id) {
    if (TweenState* t = Live(owner_, slot_, generation_)) t->id = std::move(id);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    // There is one callback per tween: a second call replaces the first.
    if (TweenState* t = Live(owner_, slot_, generation_)) t->onComplete = std::move(fn);
    return *this;
}

// The value read now becomes the end, and the end given at creation is dropped: with x at 20,
// MoveX(t, 50, 1).From(0.0f) runs from 0 to 20. Punch, shake and text tweens ignore it.
TweenHandle& TweenHandle::FromValue(const TweenValue& from) {
    if (Tweener* t = owner_.get()) t->SetFrom(slot_, generation_, from);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (Tweener* t = owner_.get()) t->Kill(slot_, generation_, complete);
}

// ---- Creation -----------------------------------------------------------------------------

namespace {

// Every creation path ends here. Without a Tweener the result is an empty handle, so the settings
// chained on it do nothing.
TweenHandle Start(Object& target, TweenState s, const char* what) {
    Tweener* tweener = Tweener::Find();
    if (tweener == nullptr) {
        Log::Error(std::string("tween: no Tweener service is installed; ") + what +
                   " tween not started (add one with host.AddService<platform::Tweener>())");
        return {};
    }
    s.target = &target;
    // A duration of 0 is allowed: the tween then finishes on its first update after the delay.
    s.duration = std::max(0.0f, s.duration);
    return tweener->Add(std::move(s));
}

TweenState Basic(uint8_t dims, TweenValue end, float duration) {
    TweenState s;
    s.dims = dims;
    s.end = end;
    s.duration = duration;
    return s;
}

using Property = detail::TweenProperty;

// Transform properties need no getter or setter: the Tweener sets them directly, and the
// tween's target check keeps the pointer valid.
void Bind(TweenState& s, Transform& transform, Property p) {
    s.transform = &transform;
    s.property = p;
}

// The transform is passed both as the bound property's object and as the target. They must be the
// same object, because the target's generation is what guards the raw pointer.
TweenHandle TransformTween(Transform& t, Property p, TweenValue end, uint8_t dims, float duration,
                           const char* what) {
    TweenState s = Basic(dims, end, duration);
    Bind(s, t, p);
    return Start(t, std::move(s), what);
}

TweenHandle RotateTween(Transform& t, Property p, float end, float duration, RotateMode mode) {
    TweenState s = Basic(1, ToTweenValue(end), duration);
    // From 350 to 10 degrees, Fast moves the start to -10 and turns 20 degrees forward; Beyond360
    // turns 340 degrees back.
    s.shortestAngle = mode == RotateMode::Fast;
    Bind(s, t, p);
    return Start(t, std::move(s), "rotation");
}

TweenHandle Punch(Transform& t, Property p, Vec3 punch, float duration, int vibrato, float elasticity) {
    // The end stays empty because a punch is computed from its start value and strength alone.
    TweenState s = Basic(3, {}, duration);
    s.kind = TweenKind::Punch;
    // Progress is cut into equal swings, so any other ease would bunch them together.
    s.ease = Ease::Linear;
    s.strength = ToTweenValue(punch);
    // Vibrato 10 over 0.5 seconds gives 2 * 10 * 0.5 = 10 half-waves; vibrato 0 still gives one.
    s.vibrato = static_cast<float>(std::max(0, vibrato));
    s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    Bind(s, t, p);
    return Start(t, std::move(s), "punch");
}

TweenHandle Shake(Transform& t, Property p, float duration, Vec3 strength, int vibrato, float randomness,
                  bool fadeOut) {
    TweenState s = Basic(3, {}, duration);
    s.kind = TweenKind::Shake;
    s.ease = Ease::Linear;
    s.strength = ToTweenValue(strength);
    s.vibrato = static_cast<float>(std::max(0, vibrato));
    // Stored as given; it is clamped to 0..180 when a direction is drawn. The z strength has no
    // effect, since offsets are drawn in xy.
    s.randomness = randomness;
    s.fadeOut = fadeOut;
    Bind(s, t, p);
    return Start(t, std::move(s), "shake");
}

}  // namespace

namespace Tween {

TweenHandle Move(Transform& t, Vec3 end, float duration) {
    return TransformTween(t, Property::Position, ToTweenValue(end), 3, duration, "move");
}
// Each write reads the current position again and replaces x alone, so MoveX and MoveY can run
// together on one transform.
TweenHandle MoveX(Transform& t, float end, float duration) {
    return TransformTween(t, Property::PositionX, ToTweenValue(end), 1, duration, "move");
}
TweenHandle MoveY(Transform& t, float end, float duration) {
    return TransformTween(t, Property::PositionY, ToTweenValue(end), 1, duration, "move");
}
TweenHandle LocalMoveX(Transform& t, float end, float duration) {
    return TransformTween(t, Property::LocalPositionX, ToTweenValue(end), 1, duration, "local move");
}
TweenHandle LocalMoveY(Transform& t, float end, float duration) {
    return TransformTween(t, Property::LocalPositionY, ToTweenValue(end), 1, duration, "local move");
}
TweenHandle LocalMove(Transform& t, Vec3 end, float duration) {
    return TransformTween(t, Property::LocalPosition, ToTweenValue(end), 3, duration, "local move");
}
TweenHandle Rotate(Transform& t, float endDegrees, float duration, RotateMode mode) {
    return RotateTween(t, Property::Rotation, endDegrees, duration, mode);
}
TweenHandle LocalRotate(Transform& t, float endDegrees, float duration, RotateMode mode) {
    return RotateTween(t, Property::LocalRotation, endDegrees, duration, mode);
}
TweenHandle Scale(Transform& t, Vec3 end, float duration) {
    return TransformTween(t, Property::LocalScale, ToTweenValue(end), 3, duration, "scale");
}
TweenHandle Scale(Transform& t, float end, float duration) {
    return Scale(t, Vec3{end, end, end}, duration);
}

// The rest value is whatever the scale is when the punch starts. One started while another is
// still swinging can take a displaced scale as its rest and end there.
TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Property::LocalScale, punch, duration, vibrato, elasticity);
}
TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Property::LocalPosition, punch, duration, vibrato, elasticity);
}
TweenHandle ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                       bool fadeOut) {
    return Shake(t, Property::LocalScale, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut) {
    return Shake(t, Property::LocalScale, duration, {strength, strength, strength}, vibrato, randomness,
                 fadeOut);
}
TweenHandle ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                          bool fadeOut) {
    return Shake(t, Property::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle Text(Object& target, std::function<void(const std::string&)> set, std::string endText,
                 float duration, bool scramble) {
    // The setter is called unchecked on each update, so an empty one must be refused here.
    if (!set) {
        Log::Error("tween: a text tween needs a setter; not started");
        return {};
    }
    TweenState s = Basic(0, {}, duration);
    s.kind = TweenKind::Text;
    s.ease = Ease::Linear;
    s.text = std::make_unique<detail::TextReveal>();
    detail::TextReveal& r = *s.text;
    r.set = std::move(set);
    r.endText = std::move(endText);
    r.scramble = scramble;
    // UTF-8 continuation bytes have the form 10xxxxxx; every other byte begins a character. For
    // "aé5" the starts are 0, 1 and 3, and the end entry below adds 4.
    for (size_t i = 0; i < r.endText.size(); ++i)
        if ((static_cast<unsigned char>(r.endText[i]) & 0xC0) != 0x80)
            r.charStarts.push_back(static_cast<uint32_t>(i));
    // With this last entry, character c spans charStarts[c] to charStarts[c + 1], and an empty
    // text still has one entry, giving a count of 0.
    r.charStarts.push_back(static_cast<uint32_t>(r.endText.size()));
    // The shown text is never longer than endText, as scrambling replaces one digit with one
    // digit.
    r.shown.reserve(r.endText.size());
    return Start(target, std::move(s), "text");
}

}  // namespace Tween

namespace detail {

TweenHandle StartCustom(Object& target, uint8_t dims, bool snappable, std::function<TweenValue()> get,
                        std::function<void(const TweenValue&)> set, const TweenValue& end, float duration,
                        const char* what) {
    // Custom passes two nulls when a callable is missing, because its wrapping lambdas would never
    // test as empty.
    if (!get || !set) {
        Log::Error(std::string("tween: a ") + what + " tween needs both a getter and a setter; not started");
        return {};
    }
    TweenState s = Basic(dims, end, duration);
    s.snappable = snappable;
    s.get = std::move(get);
    s.set = std::move(set);
    return Start(target, std::move(s), what);
}

}  // namespace detail

// ---- Queries ------------------------------------------------------------------------------

namespace Tweens {

bool IsTweening(const Object& target) {
    Tweener* t = Tweener::Find();
    return t != nullptr && t->IsTweening(target);
}
// Returns 0 both when nothing matches and when there is no Tweener.
int Kill(const Object& target, bool complete) {
    Tweener* t = Tweener::Find();
    return t != nullptr ? t->Kill(target, complete) : 0;
}
// An empty id matches nothing, so tweens without an id cannot be killed as a group this way.
int KillById(std::string_view id, bool complete) {
    Tweener* t = Tweener::Find();
    return t != nullptr ? t->KillById(id, complete) : 0;
}
// Tweens still in their delay are included, but those started by completion callbacks during the
// kill survive it.
int KillAll(bool complete) {
    Tweener* t = Tweener::Find();
    return t != nullptr ? t->KillAll(complete) : 0;
}

}  // namespace Tweens

}  // namespace platform
