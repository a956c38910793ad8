#include "platform/tween/Tweener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Host.h"
#include "platform/core/Transform.h"

namespace platform {

using detail::TweenKind;
using detail::TweenState;
using detail::TweenValue;

namespace {

constexpr size_t kPrefetchAhead = 4;

// Half-waves of a punch, segments of a shake: `vibrato` full swings per second.
int Swings(const TweenState& t) {
    long n = std::lround(2.0f * t.vibrato * t.duration);
    return static_cast<int>(std::max<long>(t.kind == TweenKind::Shake ? 2 : 1, n));
}

// sin(pi u) for u in [0, 1] by Bhaskara's formula: within 0.002 of the sine, exact at 0, 1/2
// and 1, and several times cheaper; a punch only has to look like a swing.
float HalfSine(float u) {
    float p = u * (1.0f - u);
    return 16.0f * p / (5.0f - 4.0f * p);
}

// Offset of a punch at eased progress e, as a fraction of the punch: half-sine swings that
// alternate sides and shrink linearly; the swings back past the start are scaled by elasticity.
float PunchWave(const TweenState& t, float e) {
    if (!(e > 0.0f) || e >= 1.0f) return 0.0f;
    int halfWaves = t.swings;
    float x = e * static_cast<float>(halfWaves);
    int i = std::min(static_cast<int>(x), halfWaves - 1);
    float w = HalfSine(x - static_cast<float>(i)) * (1.0f - static_cast<float>(i) / halfWaves);
    return i % 2 == 1 ? -w * t.elasticity : w;
}

TweenValue Read(const TweenState& t) {
    const Transform* tf = t.transform;
    switch (t.property) {
        case detail::TweenProperty::Custom:
            break;
        case detail::TweenProperty::Position:
            return detail::ToTweenValue(tf->position());
        case detail::TweenProperty::PositionX:
            return detail::ToTweenValue(tf->position().x);
        case detail::TweenProperty::PositionY:
            return detail::ToTweenValue(tf->position().y);
        case detail::TweenProperty::LocalPosition:
            return detail::ToTweenValue(tf->localPosition());
        case detail::TweenProperty::LocalPositionX:
            return detail::ToTweenValue(tf->localPosition().x);
        case detail::TweenProperty::LocalPositionY:
            return detail::ToTweenValue(tf->localPosition().y);
        case detail::TweenProperty::LocalScale:
            return detail::ToTweenValue(tf->localScale());
        case detail::TweenProperty::Rotation:
            return detail::ToTweenValue(tf->rotation());
        case detail::TweenProperty::LocalRotation:
            return detail::ToTweenValue(tf->localRotation());
    }
    return t.get ? t.get() : TweenValue{};
}

void Write(const TweenState& t, const TweenValue& v) {
    Transform* tf = t.transform;
    switch (t.property) {
        case detail::TweenProperty::Custom:
            t.set(v);
            return;
        case detail::TweenProperty::Position:
            tf->SetPosition({v[0], v[1], v[2]});
            return;
        case detail::TweenProperty::PositionX: {
            Vec3 p = tf->position();
            tf->SetPosition({v[0], p.y, p.z});
            return;
        }
        case detail::TweenProperty::PositionY: {
            Vec3 p = tf->position();
            tf->SetPosition({p.x, v[0], p.z});
            return;
        }
        case detail::TweenProperty::LocalPosition:
            tf->SetLocalPosition({v[0], v[1], v[2]});
            return;
        case detail::TweenProperty::LocalPositionX: {
            Vec3 p = tf->localPosition();
            tf->SetLocalPosition({v[0], p.y, p.z});
            return;
        }
        case detail::TweenProperty::LocalPositionY: {
            Vec3 p = tf->localPosition();
            tf->SetLocalPosition({p.x, v[0], p.z});
            return;
        }
        case detail::TweenProperty::LocalScale:
            tf->SetLocalScale({v[0], v[1], v[2]});
            return;
        case detail::TweenProperty::Rotation:
            tf->SetRotation(v[0]);
            return;
        case detail::TweenProperty::LocalRotation:
            tf->SetLocalRotation(v[0]);
            return;
    }
}

}  // namespace

Tweener::~Tweener() = default;

Tweener* Tweener::Find() {
    return Host::HasCurrent() ? Host::Current().GetService<Tweener>() : nullptr;
}

RandomGenerator& Tweener::random() {
    if (!seeded_) {
        // The run's seed, mixed so that this stream is not a copy of the game's: shakes and
        // scrambled text are reproducible, and the level's draws never depend on them.
        seeded_ = true;
        uint64_t seed = Host::HasCurrent() ? Host::Current().config().seed : RandomGenerator::kDefaultSeed;
        uint64_t h = (seed ^ 0x7477656E73ull) * 0x9E3779B97F4A7C15ull;  // "twens"
        h ^= h >> 29;
        random_.Seed(static_cast<uint32_t>(h ^ (h >> 32)));
    }
    return random_;
}

void Tweener::AfterUpdate(Host& host) {
    Update(host.time().deltaTime, host.time().unscaledDeltaTime);
}

void Tweener::Update(float deltaTime, float unscaledDeltaTime) {
    ++busy_;
    const size_t n = tweens_.size();  // tweens_ does not grow while busy
    const std::vector<uint32_t>& generations = detail::Slots().generations;  // what Ref checks, read once
    for (size_t i = 0; i < n; ++i) {
        // The tweens are read in order and the hardware streams them in; the transforms they
        // set lie all over the heap, so ask for those a few tweens ahead.
        if (i + kPrefetchAhead < n)
            if (const Transform* ahead = tweens_[i + kPrefetchAhead].transform) __builtin_prefetch(ahead, 1);
        TweenState& t = tweens_[i];
        if (!t.alive) continue;
        if (generations[t.targetSlot] != t.targetGeneration) {  // the target was destroyed: end silently
            Retire(t);
            continue;
        }
        float dt = t.realTime ? unscaledDeltaTime : deltaTime;
        if (dt > 0.0f) Advance(t, dt);
    }
    EndBusy();
}

void Tweener::Advance(TweenState& t, float dt) {
    if (!t.started) {
        if (t.delay > 0.0f) {
            t.delay -= dt;
            if (t.delay > 0.0f) return;
            dt = -t.delay;  // the rest of this frame goes to the tween itself
            t.delay = 0.0f;
        }
        Begin(t);
        if (!t.alive) return;
    }
    if (!(t.duration > 0.0f)) {  // nothing to show between start and end: done at once
        Finish(t);
        return;
    }
    t.position += dt;
    if (t.position >= t.duration) {
        // Loops are counted, never stepped one by one, so a long frame or endless loops cost the same.
        double n = std::floor(static_cast<double>(t.position) / t.duration);
        if (!t.infinite() && static_cast<double>(t.completedLoops) + n >= t.loops) {
            Finish(t);
            return;
        }
        t.completedLoops += static_cast<int64_t>(n);
        t.position = static_cast<float>(t.position - n * t.duration);
        if (!(t.position >= 0.0f && t.position < t.duration)) t.position = 0.0f;
        t.shakeSegment = -1;
    }
    Apply(t, t.completedLoops, t.position / t.duration);
}

void Tweener::Begin(TweenState& t) {
    t.started = true;
    t.swings = Swings(t);
    if (t.kind == TweenKind::Text || t.hasFrom) return;
    TweenValue now = Read(t);
    t.start = now;
    if (t.kind != TweenKind::Value) return;
    if (t.relative) {
        for (int i = 0; i < t.dims; ++i) t.end[i] += now[i];
    } else if (t.shortestAngle) {
        // Start from the angle equal to the current one that lies within half a turn of the end,
        // so that the end angle is reached exactly as given.
        float delta = t.end[0] - now[0];
        delta -= 360.0f * std::floor((delta + 180.0f) / 360.0f);
        t.start[0] = t.end[0] - delta;
    }
}

void Tweener::Apply(TweenState& t, int64_t loop, float p) {
    bool backwards = t.loopType == LoopType::Yoyo && loop % 2 == 1;
    float e = Evaluate(t.ease, backwards ? 1.0f - p : p);
    // All four lanes are computed whatever the value's size: unused lanes are ignored by the
    // setter, and a fixed count keeps the loop free of branches.
    TweenValue v;
    switch (t.kind) {
        case TweenKind::Value: {
            // a * (1 - e) + b * e is exactly a at e = 0 and exactly b at e = 1.
            float shift = t.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
            for (int i = 0; i < 4; ++i) {
                float a = t.start[i], b = t.end[i], c = (b - a) * shift;
                v[i] = (a + c) * (1.0f - e) + (b + c) * e;
            }
            break;
        }
        case TweenKind::Punch: {
            float w = PunchWave(t, e);
            for (int i = 0; i < 4; ++i) v[i] = t.start[i] + t.strength[i] * w;
            break;
        }
        case TweenKind::Shake: {
            TweenValue o = ShakeOffset(t, e);
            for (int i = 0; i < 4; ++i) v[i] = t.start[i] + o[i];
            break;
        }
        case TweenKind::Text:
            ApplyText(t, e);
            return;
    }
    if (t.snapping && t.snappable)
        for (int i = 0; i < t.dims; ++i) v[i] = std::round(v[i]);
    Write(t, v);
}

TweenValue Tweener::ShakeOffset(TweenState& t, float e) {
    if (!(e > 0.0f) || e >= 1.0f) return {};
    int segments = t.swings;
    float x = e * static_cast<float>(segments);
    int seg = std::min(static_cast<int>(x), segments - 1);
    if (seg < t.shakeSegment) t.shakeSegment = -1;  // played backwards (yoyo): walk again from the start
    if (t.shakeSegment < 0) {
        t.shakeSegment = 0;
        t.shakeFrom = {};
        t.shakeAngle = random().Range(0.0f, 360.0f);
        t.shakeTo = ShakePoint(t, 1, segments);
    }
    while (t.shakeSegment < seg) {
        ++t.shakeSegment;
        t.shakeFrom = t.shakeTo;
        t.shakeTo = ShakePoint(t, t.shakeSegment + 1, segments);
    }
    float u = x - static_cast<float>(seg);
    u = u * u * (3.0f - 2.0f * u);  // ease in and out of every turn
    TweenValue o{};
    for (int i = 0; i < 4; ++i) o[i] = t.shakeFrom[i] + (t.shakeTo[i] - t.shakeFrom[i]) * u;
    return o;
}

TweenValue Tweener::ShakePoint(TweenState& t, int point, int segments) {
    if (point >= segments) return {};  // the last point is the rest value
    if (point > 1) {
        float r = std::clamp(t.randomness, 0.0f, 180.0f);
        t.shakeAngle += 180.0f + random().Range(-r, r);
    }
    float size = t.fadeOut ? 1.0f - static_cast<float>(point) / static_cast<float>(segments) : 1.0f;
    float a = t.shakeAngle * kDeg2Rad;
    return {t.strength[0] * std::cos(a) * size, t.strength[1] * std::sin(a) * size, 0.0f, 0.0f};
}

void Tweener::ApplyText(TweenState& t, float e) {
    detail::TextReveal& r = *t.text;
    size_t count = r.charStarts.size() - 1;
    size_t shown = e >= 1.0f ? count : std::min(count, static_cast<size_t>(e * static_cast<float>(count)));
    r.shown.assign(r.endText, 0, r.charStarts[shown]);
    if (r.scramble) {
        for (size_t c = shown; c < count; ++c) {
            size_t from = r.charStarts[c], length = r.charStarts[c + 1] - from;
            char ch = r.endText[from];
            if (length == 1 && ch >= '0' && ch <= '9')
                r.shown.push_back(static_cast<char>('0' + random().Range(0, 10)));
            else
                r.shown.append(r.endText, from, length);
        }
    }
    r.set(r.shown);
}

void Tweener::Finish(TweenState& t) {
    // Retired first: the setter and the callback may start, query or kill tweens, and must
    // neither see this one as running nor finish it a second time.
    std::function<void()> done = std::move(t.onComplete);
    Retire(t);
    int64_t last = t.infinite() ? t.completedLoops : t.loops - 1;
    Apply(t, last, 1.0f);
    if (done) done();
}

void Tweener::Retire(TweenState& t) {
    if (!t.alive) return;
    t.alive = false;
    --active_;
    anyRetired_ = true;
    if (t.targetSlot != 0) {
        TargetCount& c = targetCounts_[t.targetSlot];
        if (c.generation == t.targetGeneration && c.count > 0) --c.count;
    }
    ++slots_[t.slot].generation;
    freeSlots_.push_back(t.slot);
}

TweenHandle Tweener::Add(TweenState state) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    state.slot = slot;
    state.alive = true;
    if (const Object* target = state.target.get()) {
        state.targetSlot = target->slot();
        state.targetGeneration = target->generation();
        if (targetCounts_.size() <= state.targetSlot) targetCounts_.resize(state.targetSlot + 1);
        TargetCount& c = targetCounts_[state.targetSlot];
        if (c.generation != state.targetGeneration)
            c = {state.targetGeneration, 0};  // a new object in a reused slot
        ++c.count;
    }
    ++active_;
    Slot& s = slots_[slot];
    if (busy_ > 0) {
        s.pending = true;
        s.index = static_cast<uint32_t>(pending_.size());
        pending_.push_back(std::move(state));
    } else {
        s.pending = false;
        s.index = static_cast<uint32_t>(tweens_.size());
        tweens_.push_back(std::move(state));
    }
    return TweenHandle(*this, slot, s.generation);
}

void Tweener::EndBusy() {
    if (--busy_ > 0) return;
    if (anyRetired_) {
        anyRetired_ = false;
        // Stable compaction keeps creation order, which decides who wins on a shared property.
        size_t kept = 0;
        for (size_t i = 0; i < tweens_.size(); ++i) {
            if (!tweens_[i].alive) continue;
            if (i != kept) {
                tweens_[kept] = std::move(tweens_[i]);
                slots_[tweens_[kept].slot].index = static_cast<uint32_t>(kept);
            }
            ++kept;
        }
        tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.end());
    }
    for (TweenState& p : pending_) {
        if (!p.alive) continue;
        Slot& s = slots_[p.slot];
        s.pending = false;
        s.index = static_cast<uint32_t>(tweens_.size());
        tweens_.push_back(std::move(p));
    }
    pending_.clear();
}

TweenState* Tweener::Lookup(uint32_t slot, uint32_t generation) {
    if (slot == 0 || slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
    const Slot& s = slots_[slot];
    TweenState& t = s.pending ? pending_[s.index] : tweens_[s.index];
    return t.alive ? &t : nullptr;
}

void Tweener::KillOne(TweenState& t, bool complete) {
    if (!t.alive) return;
    if (!complete || !t.target) {
        Retire(t);
        return;
    }
    if (!t.started) {
        t.delay = 0.0f;
        Begin(t);
        if (!t.alive) return;
    }
    Finish(t);
}

void Tweener::Kill(uint32_t slot, uint32_t generation, bool complete) {
    ++busy_;
    if (TweenState* t = Lookup(slot, generation)) KillOne(*t, complete);
    EndBusy();
}

void Tweener::SetFrom(uint32_t slot, uint32_t generation, const TweenValue& from) {
    ++busy_;
    TweenState* t = Lookup(slot, generation);
    if (t && !t->started && t->kind == TweenKind::Value && t->target) {
        t->end = Read(*t);
        t->start = from;
        t->hasFrom = true;
        Write(*t, from);
    }
    EndBusy();
}

template <class Pred>
int Tweener::KillWhere(Pred pred, bool complete) {
    ++busy_;
    int killed = 0;
    // Only tweens that exist now: those started by completions during the kill stay.
    size_t main = tweens_.size(), waiting = pending_.size();
    for (size_t i = 0; i < main; ++i) {
        TweenState& t = tweens_[i];
        if (t.alive && pred(t)) {
            KillOne(t, complete);
            ++killed;
        }
    }
    for (size_t i = 0; i < waiting; ++i) {
        TweenState& t = pending_[i];
        if (t.alive && pred(t)) {
            KillOne(t, complete);
            ++killed;
        }
    }
    EndBusy();
    return killed;
}

std::vector<const detail::TweenState*> Tweener::TweensOf(const Object& target) const {
    std::vector<const detail::TweenState*> out;
    for (const detail::TweenState& t : tweens_)
        if (t.alive && t.target.get() == &target) out.push_back(&t);
    for (const detail::TweenState& t : pending_)
        if (t.alive && t.target.get() == &target) out.push_back(&t);
    return out;
}

bool Tweener::IsTweening(const Object& target) const {
    uint32_t s = target.slot();
    return s < targetCounts_.size() && targetCounts_[s].generation == target.generation() &&
           targetCounts_[s].count > 0;
}

int Tweener::Kill(const Object& target, bool complete) {
    if (!IsTweening(target)) return 0;
    return KillWhere([&target](const TweenState& t) { return t.target.get() == &target; }, complete);
}

int Tweener::KillById(std::string_view id, bool complete) {
    if (id.empty()) return 0;  // an empty id is "no id", not a group
    return KillWhere([id](const TweenState& t) { return t.id == id; }, complete);
}

int Tweener::KillAll(bool complete) {
    return KillWhere([](const TweenState&) { return true; }, complete);
}

}  // namespace platform
