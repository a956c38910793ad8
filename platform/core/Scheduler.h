#pragma once
// Invokes (a component's operation by name after a delay in game time) and running timed
// sequences. Each belongs to a component and is dropped when the component is gone.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

struct TimeState;

class Scheduler {
public:
    void AddInvoke(Component& owner, std::string name, double due, std::function<void()> fn);
    void CancelInvoke(const Component& owner, std::string_view name);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;

    SequenceId Start(Component& owner, Sequence sequence, const TimeState& time);
    void Stop(SequenceId id);
    void StopAll(const Component& owner);

    // Frame step 5: runs due invokes in due order, then advances every sequence.
    void Tick(const TimeState& time);
    void Clear();
    size_t pendingInvokes() const { return invokes_.size(); }
    size_t runningSequences() const { return sequences_.size(); }

private:
    struct PendingInvoke {
        Ref<Component> owner;
        const Component* ownerRaw;
        std::string name;
        double due;
        uint64_t order;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Running {
        Ref<Component> owner;
        const Component* ownerRaw;
        SequenceId id;
        Sequence sequence;
        size_t step = 0;
        double waitStart = 0;
        bool waiting = false;  // the current wait step has been entered
        bool stopped = false;
    };
    // Runs steps until one must wait; returns false when the sequence has ended.
    bool Advance(Running& r, const TimeState& time);

    std::vector<PendingInvoke> invokes_;
    std::vector<Running> sequences_;
    uint64_t nextOrder_ = 0;
    SequenceId nextId_ = 0;
};

}  // namespace platform
