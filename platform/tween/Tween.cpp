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

TweenState* Live(const Ref<Tweener>& owner, uint32_t slot, uint32_t generation) {
    Tweener* t = owner.get();
    return t ? t->Lookup(slot, generation) : nullptr;
}

}  // namespace

bool TweenHandle::IsActive() const {
    return Live(owner_, slot_, generation_) != nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenState* t = Live(owner_, slot_, generation_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    TweenState* t = Live(owner_, slot_, generation_);
    if (t && !t->started) t->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenState* t = Live(owner_, slot_, generation_)) {
        t->loops = (loops < 0 || loops == INT_MAX) ? kInfiniteLoops : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool realTime) {
    if (TweenState* t = Live(owner_, slot_, generation_)) t->realTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::SetSnapping(bool snapping) {
    if (TweenState* t = Live(owner_, slot_, generation_)) t->snapping = snapping;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    TweenState* t = Live(owner_, slot_, generation_);
    if (t && !t->started) t->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string id) {
    if (TweenState* t = Live(owner_, slot_, generation_)) t->id = std::move(id);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (TweenState* t = Live(owner_, slot_, generation_)) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::FromValue(const TweenValue& from) {
    if (Tweener* t = owner_.get()) t->SetFrom(slot_, generation_, from);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (Tweener* t = owner_.get()) t->Kill(slot_, generation_, complete);
}

// ---- Creation -----------------------------------------------------------------------------

namespace {

template <class T>
T FromTweenValue(const TweenValue& v);
template <>
float FromTweenValue<float>(const TweenValue& v) {
    return v[0];
}
template <>
int FromTweenValue<int>(const TweenValue& v) {
    return static_cast<int>(std::lround(v[0]));
}
template <>
Vec2 FromTweenValue<Vec2>(const TweenValue& v) {
    return {v[0], v[1]};
}
template <>
Vec3 FromTweenValue<Vec3>(const TweenValue& v) {
    return {v[0], v[1], v[2]};
}
template <>
Color FromTweenValue<Color>(const TweenValue& v) {
    return {v[0], v[1], v[2], v[3]};
}

TweenHandle Start(Object& target, TweenState s, const char* what) {
    Tweener* tweener = Tweener::Find();
    if (tweener == nullptr) {
        Log::Error(std::string("tween: no Tweener service is installed; ") + what +
                   " tween not started (add one with host.AddService<platform::Tweener>())");
        return {};
    }
    s.target = &target;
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

template <class T>
TweenHandle Typed(Object& target, std::function<T()> get, std::function<void(T)> set, T end, float duration,
                  uint8_t dims, const char* what, bool snappable = true) {
    if (!get || !set) {
        Log::Error(std::string("tween: a ") + what + " tween needs both a getter and a setter; not started");
        return {};
    }
    TweenState s = Basic(dims, ToTweenValue(end), duration);
    s.snappable = snappable;
    s.get = [g = std::move(get)] { return ToTweenValue(g()); };
    s.set = [f = std::move(set)](const TweenValue& v) { f(FromTweenValue<T>(v)); };
    return Start(target, std::move(s), what);
}

// Getters and setters of a Transform's properties; the tween's target check keeps `t` valid.
enum class Property { Position, LocalPosition, LocalScale, Rotation, LocalRotation };

void Bind(TweenState& s, Transform& transform, Property p) {
    Transform* t = &transform;
    switch (p) {
        case Property::Position:
            s.get = [t] { return ToTweenValue(t->position()); };
            s.set = [t](const TweenValue& v) { t->SetPosition({v[0], v[1], v[2]}); };
            break;
        case Property::LocalPosition:
            s.get = [t] { return ToTweenValue(t->localPosition()); };
            s.set = [t](const TweenValue& v) { t->SetLocalPosition({v[0], v[1], v[2]}); };
            break;
        case Property::LocalScale:
            s.get = [t] { return ToTweenValue(t->localScale()); };
            s.set = [t](const TweenValue& v) { t->SetLocalScale({v[0], v[1], v[2]}); };
            break;
        case Property::Rotation:
            s.get = [t] { return ToTweenValue(t->rotation()); };
            s.set = [t](const TweenValue& v) { t->SetRotation(v[0]); };
            break;
        case Property::LocalRotation:
            s.get = [t] { return ToTweenValue(t->localRotation()); };
            s.set = [t](const TweenValue& v) { t->SetLocalRotation(v[0]); };
            break;
    }
}

TweenHandle TransformTween(Transform& t, Property p, TweenValue end, uint8_t dims, float duration,
                           const char* what) {
    TweenState s = Basic(dims, end, duration);
    Bind(s, t, p);
    return Start(t, std::move(s), what);
}

TweenHandle RotateTween(Transform& t, Property p, float end, float duration, RotateMode mode) {
    TweenState s = Basic(1, ToTweenValue(end), duration);
    s.shortestAngle = mode == RotateMode::Fast;
    Bind(s, t, p);
    return Start(t, std::move(s), "rotation");
}

TweenHandle Punch(Transform& t, Property p, Vec3 punch, float duration, int vibrato, float elasticity) {
    TweenState s = Basic(3, {}, duration);
    s.kind = TweenKind::Punch;
    s.ease = Ease::Linear;
    s.strength = ToTweenValue(punch);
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

TweenHandle Float(Object& target, std::function<float()> get, std::function<void(float)> set, float end,
                  float duration) {
    return Typed<float>(target, std::move(get), std::move(set), end, duration, 1, "float");
}
TweenHandle Int(Object& target, std::function<int()> get, std::function<void(int)> set, int end,
                float duration) {
    return Typed<int>(target, std::move(get), std::move(set), end, duration, 1, "int");
}
TweenHandle Vector2(Object& target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                    float duration) {
    return Typed<Vec2>(target, std::move(get), std::move(set), end, duration, 2, "vector");
}
TweenHandle Vector3(Object& target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                    float duration) {
    return Typed<Vec3>(target, std::move(get), std::move(set), end, duration, 3, "vector");
}
TweenHandle Color(Object& target, std::function<platform::Color()> get,
                  std::function<void(platform::Color)> set, platform::Color end, float duration) {
    return Typed<platform::Color>(target, std::move(get), std::move(set), end, duration, 4, "colour", false);
}
TweenHandle Fade(Object& target, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                 float endAlpha, float duration) {
    return Typed<float>(target, std::move(getAlpha), std::move(setAlpha), endAlpha, duration, 1, "fade");
}
TweenHandle AnchoredMove(Object& target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                         float duration) {
    return Typed<Vec2>(target, std::move(get), std::move(set), end, duration, 2, "anchored move");
}

TweenHandle Text(Object& target, std::function<void(const std::string&)> set, std::string endText,
                 float duration, bool scramble) {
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
    for (size_t i = 0; i < r.endText.size(); ++i)
        if ((static_cast<unsigned char>(r.endText[i]) & 0xC0) != 0x80)
            r.charStarts.push_back(static_cast<uint32_t>(i));
    r.charStarts.push_back(static_cast<uint32_t>(r.endText.size()));
    r.shown.reserve(r.endText.size());
    return Start(target, std::move(s), "text");
}

}  // namespace Tween

// ---- Queries ------------------------------------------------------------------------------

namespace Tweens {

bool IsTweening(const Object& target) {
    Tweener* t = Tweener::Find();
    return t != nullptr && t->IsTweening(target);
}
int Kill(const Object& target, bool complete) {
    Tweener* t = Tweener::Find();
    return t != nullptr ? t->Kill(target, complete) : 0;
}
int KillById(std::string_view id, bool complete) {
    Tweener* t = Tweener::Find();
    return t != nullptr ? t->KillById(id, complete) : 0;
}
int KillAll(bool complete) {
    Tweener* t = Tweener::Find();
    return t != nullptr ? t->KillAll(complete) : 0;
}

}  // namespace Tweens

}  // namespace platform
