/*
 * Keeps the active state of an object tree and turns its changes into component hooks. SetActive,
 * a new parent and Attach all end in RefreshComponent, which compares what a component should be
 * with its cached live flag and runs just the hooks for the difference. Repeating a refresh is
 * therefore harmless.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    for (auto& c : components_) c->OnLayerChanged();
}

bool GameObject::isPersistent() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    // Only the root's flag counts, so a child follows whatever tree it is in.
    return t->gameObject().persistent_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::OnParentChanged() {
    // Must precede the refresh, which reads the template flag. Detaching to no parent leaves the
    // flag as it was.
    if (transform_.parent()) template_ = transform_.parent()->gameObject().template_;
    RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    scene_->RegisterComponent(ref);
    // Awake and OnEnable may run inside this call, so the owner and the registration have to be in
    // place before it.
    RefreshComponent(ref);
}

void GameObject::RefreshActive() {
    const Transform* p = transform_.parent();
    // Reads the parent's cached result, which is why the refresh goes from parent to children.
    activeInHierarchy_ = !template_ && activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) RefreshComponent(*components_[i]);
    for (size_t i = 0; i < transform_.children().size(); ++i) transform_.children()[i]->gameObject().RefreshActive();
}

void GameObject::RefreshComponent(Component& c) {
    if (awakeDeferred_ || template_) return;
    if (activeInHierarchy_ && !c.awoken_ && !c.destroying_) {
        // Set before the call, so that a refresh triggered from within Awake does not run it
        // twice. A disabled component is awoken as well.
        c.awoken_ = true;
        c.Awake();
    }
    // Evaluated after Awake, which may have disabled the component or deactivated the object.
    bool shouldLive = activeInHierarchy_ && c.enabled_ && !c.destroying_;
    if (shouldLive && !c.live_) {
        c.live_ = true;
        if (!c.started_) scene_->NeedsStart(c);
        c.OnEnable();
    } else if (!shouldLive && c.live_) {
        c.live_ = false;
        c.OnDisable();
        // Merely disabling a component leaves its sequences running; an inactive object or
        // ancestor stops them.
        if (!activeInHierarchy_) c.StopAllSequences();
    }
}

void GameObject::SendMessage(std::string_view name) {
    if (!activeInHierarchy_) return;
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroying_) components_[i]->OnMessage(name);
}

}  // namespace platform
