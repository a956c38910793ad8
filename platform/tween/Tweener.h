#pragma once
// The tween service: owns every running tween and advances them in the AfterUpdate phase of
// the frame, after invokes and sequences and before LateUpdate.
//
// Tweens live in one vector of plain structs, updated in creation order (so a later tween of
// the same property wins). Tweens created while the Tweener is busy (from a completion
// callback, a setter, a kill with completion) wait in a side list and join at the end, so the
// vector never moves under a running update; ended tweens are compacted out after the update.
//
// The Tweener is an Object only so that handles can tell when it is gone.

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Service.h"
#include "platform/tween/TweenState.h"

namespace platform {

class Host;

class Tweener final : public Service, public Object {
  public:
    Tweener() = default;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;
    ~Tweener() override;

    // The current Host's Tweener, or null.
    static Tweener* Find();

    void AfterUpdate(Host& host) override;
    // One update with the given game and real frame times (AfterUpdate reads them from the Host).
    void Update(float deltaTime, float unscaledDeltaTime);

    TweenHandle Add(detail::TweenState state);
    bool IsTweening(const Object& target) const;
    // The live tweens of `target`, in creation order, for inspection. Valid until the next call
    // into the Tweener.
    std::vector<const detail::TweenState*> TweensOf(const Object& target) const;
    int Kill(const Object& target, bool complete);
    int KillById(std::string_view id, bool complete);
    int KillAll(bool complete);
    // Tweens that have not ended.
    int activeCount() const { return active_; }

    // For handles: the live tween behind (slot, generation), or null. Valid until the next call
    // into the Tweener.
    detail::TweenState* Lookup(uint32_t slot, uint32_t generation);
    void Kill(uint32_t slot, uint32_t generation, bool complete);
    void SetFrom(uint32_t slot, uint32_t generation, const detail::TweenValue& from);

  private:
    struct Slot {
        uint32_t generation = 1;
        uint32_t index = 0;    // position in tweens_ or pending_
        bool pending = false;  // in pending_
    };
    struct TargetCount {
        uint32_t generation = 0;  // the target generation the count belongs to
        uint32_t count = 0;
    };

    void KillOne(detail::TweenState& t, bool complete);
    void Advance(detail::TweenState& t, float dt);
    void Begin(detail::TweenState& t);
    // Sets the value at loop `loop`, eased progress from progress p within that loop.
    void Apply(detail::TweenState& t, int64_t loop, float p);
    // Sets the final value, ends the tween, then runs its completion.
    void Finish(detail::TweenState& t);
    // Ends the tween: no more updates, handle and target count released.
    void Retire(detail::TweenState& t);
    void ApplyText(detail::TweenState& t, float e);
    detail::TweenValue ShakeOffset(detail::TweenState& t, float e);
    detail::TweenValue ShakePoint(detail::TweenState& t, int point, int segments);
    RandomGenerator& random();
    // Leaves a busy section; the outermost one compacts and takes in pending tweens.
    void EndBusy();
    template <class Pred>
    int KillWhere(Pred pred, bool complete);

    std::vector<detail::TweenState> tweens_;
    std::deque<detail::TweenState> pending_;  // a deque: growing it never moves a tween being set
    std::vector<Slot> slots_{Slot{}};         // slot 0 is never handed out: a zero handle is empty
    std::vector<uint32_t> freeSlots_;
    std::vector<TargetCount> targetCounts_;  // by target object slot
    int busy_ = 0;
    int active_ = 0;
    bool anyRetired_ = false;
    // The tweens' own generator, seeded from the run's seed at the first draw.
    RandomGenerator random_;
    bool seeded_ = false;
};

}  // namespace platform
