/*
 * Runs delayed calls and step-by-step sequences on behalf of components. Entries hold the owner
 * twice: a Ref that tells when the component is gone, and a raw pointer used only to compare
 * identity. Cancelling and stopping just set a flag, and Tick erases flagged or ownerless entries.
 * Advance does the stepping, both for the immediate first run in Start and for each later Tick.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

// due is an absolute game time, not a delay. The running order number settles ties between invokes
// due at the same moment.
void Scheduler::AddInvoke(Component& owner, std::string name, double due, std::function<void()> fn) {
    invokes_.push_back({Ref<Component>(&owner), &owner, std::move(name), due, nextOrder_++, std::move(fn)});
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view name) {
    // Marking instead of erasing keeps the list intact for any loop over it; pendingInvokes still
    // counts the entry until the next Tick.
    for (auto& i : invokes_)
        if (i.ownerRaw == &owner && i.name == name) i.cancelled = true;
}

void Scheduler::CancelAllInvokes(const Component& owner) {
    for (auto& i : invokes_)
        if (i.ownerRaw == &owner) i.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    for (auto& i : invokes_)
        if (!i.cancelled && i.ownerRaw == &owner && i.name == name && i.owner) return true;
    return false;
}

SequenceId Scheduler::Start(Component& owner, Sequence sequence, const TimeState& time) {
    Running r{Ref<Component>(&owner), &owner, ++nextId_, std::move(sequence)};
    SequenceId id = r.id;
    // A sequence that ends without waiting is never stored, yet its id is still returned; stopping
    // that id later finds nothing.
    if (Advance(r, time)) sequences_.push_back(std::move(r));
    return id;
}

void Scheduler::Stop(SequenceId id) {
    for (auto& r : sequences_)
        if (r.id == id) r.stopped = true;
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& r : sequences_)
        if (r.ownerRaw == &owner) r.stopped = true;
}

bool Scheduler::Advance(Running& r, const TimeState& time) {
    const auto& steps = r.sequence.steps();
    size_t guard = 0;
    for (;;) {
        // Checked before each step, because the previous action may have destroyed the owner.
        if (r.stopped || !r.owner) return false;
        if (r.step >= steps.size()) {
            if (!r.sequence.loops() || steps.empty()) return false;
            r.step = 0;
            // A looping sequence with no wait in it would spin forever within one frame.
            if (++guard > 1) return true;
        }
        const auto& s = steps[r.step];
        switch (s.kind) {
            case Sequence::Kind::Do:
                ++r.step;
                if (s.action) s.action();
                break;
            case Sequence::Kind::Wait:
            case Sequence::Kind::WaitRealtime: {
                double now = s.kind == Sequence::Kind::Wait ? time.time : time.realtime;
                // Entering a wait always yields; it is checked from the next tick on.
                if (!r.waiting) {
                    r.waiting = true;
                    r.waitStart = now;
                    return true;
                }
                // A Wait of 0.5 entered at 2.0 passes on the first tick at 2.5 or later. If that
                // tick is at 2.51, a following Wait counts from 2.51, so the overshoot is not
                // carried over.
                if (now - r.waitStart < static_cast<double>(s.seconds)) return true;
                r.waiting = false;
                ++r.step;
                break;
            }
            case Sequence::Kind::WaitFrame:
                if (!r.waiting) {
                    r.waiting = true;
                    return true;
                }
                r.waiting = false;
                ++r.step;
                break;
            case Sequence::Kind::Until:
                if (!s.condition()) return true;
                ++r.step;
                break;
        }
    }
}

void Scheduler::Tick(const TimeState& time) {
    // Invokes due by now, in the order they fall due (ties: the order they were made).
    std::vector<PendingInvoke> due;
    // Due entries move to a separate list before any runs, so a callback can add invokes without
    // disturbing the loop. One added with a due time already reached waits for the next Tick.
    for (auto& i : invokes_)
        if (!i.cancelled && i.due <= time.time) {
            due.push_back(std::move(i));
            i.cancelled = true;
        }
    std::erase_if(invokes_, [](const PendingInvoke& i) { return i.cancelled || !i.owner; });
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& i : due) {
        Component* c = i.owner.get();
        // An earlier invoke of this batch may have destroyed the owner.
        if (!c) continue;
        if (i.fn) {
            i.fn();
        } else {
            c->OnMessage(i.name);
        }
    }

    // Sequences started during this tick wait for the next one.
    size_t n = sequences_.size();
    for (size_t k = 0; k < n; ++k) {
        // Advance may start new sequences (push_back), so re-index each time.
        Running r = std::move(sequences_[k]);
        bool keep = Advance(r, time);
        if (!keep) r.stopped = true;
        sequences_[k] = std::move(r);
    }
    std::erase_if(sequences_, [](const Running& r) { return r.stopped || !r.owner; });
}

// The id counter keeps running, so ids handed out earlier are not reused.
void Scheduler::Clear() {
    invokes_.clear();
    sequences_.clear();
}

}  // namespace platform
