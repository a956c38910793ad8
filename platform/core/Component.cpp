/*
 * Connects a component to the object that owns it: enabling goes through the owner's refresh,
 * while invokes and sequences go to the host's scheduler with the component as their key. The
 * scheduling calls and transform() need an owner, so they cannot be used in a constructor, before
 * the component is attached.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"

namespace platform {

Component::~Component() = default;

// Reached only when the class does not override the hook, so the first call is itself the sign
// that the scene can skip it for this component.
void Component::FixedUpdate() {
    if (owner_) owner_->scene().SetHookUnused(*this, Scene::kFixedUpdateHook);
}
void Component::Update() {
    if (owner_) owner_->scene().SetHookUnused(*this, Scene::kUpdateHook);
}
void Component::LateUpdate() {
    if (owner_) owner_->scene().SetHookUnused(*this, Scene::kLateUpdateHook);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an owner only the flag changes; attaching evaluates it later.
    if (owner_) owner_->RefreshComponent(*this);
}

void Component::Invoke(std::string name, float delay) { Invoke(std::move(name), delay, nullptr); }

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    Host& h = owner_->scene().host();
    // The due time is absolute and in scaled game time: a delay of 0.5 asked for at 10.0 is due at
    // 10.5, and a time scale of 0 holds it back.
    h.scheduler().AddInvoke(*this, std::move(name), h.time().time + static_cast<double>(delay), std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { owner_->scene().host().scheduler().CancelInvoke(*this, name); }

void Component::CancelInvoke() { owner_->scene().host().scheduler().CancelAllInvokes(*this); }

bool Component::IsInvoking(std::string_view name) const {
    return owner_->scene().host().scheduler().IsInvoking(*this, name);
}

SequenceId Component::StartSequence(Sequence sequence) {
    Host& h = owner_->scene().host();
    return h.scheduler().Start(*this, std::move(sequence), h.time());
}

void Component::StopSequence(SequenceId id) { owner_->scene().host().scheduler().Stop(id); }

void Component::StopAllSequences() { owner_->scene().host().scheduler().StopAll(*this); }

}  // namespace platform
