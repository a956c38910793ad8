#pragma once
// Base of every behaviour attached to a GameObject. The host calls the hooks below; a
// component overrides only what it uses.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class ReferenceMap;
class Scene;

using SequenceId = uint64_t;

class Component : public Object {
public:
    Component() = default;
    // A copy belongs to no object yet and has run no hook; settings and state fields are copied.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object active in the hierarchy: the hooks run.
    bool isActiveAndEnabled() const { return live_; }

    // --- Hooks, in the order the host calls them ---
    // Once, when the object is first active; every object created with it already exists.
    virtual void Awake() {}
    // After Awake, and each time the component becomes enabled and active again.
    virtual void OnEnable() {}
    // Once, at the start of the first frame in which the component is live (before any Update).
    virtual void Start() {}
    // Each fixed physics step, before the physics world steps.
    // The three per-tick hooks left as they are tell the scene so, which then stops calling
    // them: most components override one of them at most. An override must not call these.
    virtual void FixedUpdate();
    // Each frame, after the fixed steps.
    virtual void Update();
    // Each frame, after every Update, invokes, sequences and tweens.
    virtual void LateUpdate();
    // When the component stops being live (disabled, object deactivated, or about to be destroyed).
    virtual void OnDisable() {}
    // Once, when destroyed (end of frame, or on scene unload), if Awake has run.
    virtual void OnDestroy() {}
    // After the physics step, for each new solid contact involving this object.
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    // After the physics step, for each new contact between a trigger and this object.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    // A named message (SendMessage) or a due Invoke without its own callback.
    virtual void OnMessage(std::string_view name) {}
    // Host-level: the object's physics layer changed (colliders refilter their fixtures).
    virtual void OnLayerChanged() {}

    // --- Scheduling (owned by this component, dropped with it) ---
    // Calls OnMessage(name) after `delay` seconds of game time.
    void Invoke(std::string name, float delay);
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    // Runs the sequence's leading steps now; stops when the object is deactivated or destroyed.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();

    // --- Copying (Instantiate) ---
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Re-points handles that referred into the copied tree; override when holding such handles.
    virtual void Remap(ReferenceMap& map) {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;     // cached isActiveAndEnabled
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    size_t sceneIndex_ = 0;  // position in the scene's component list
};

// Gives a component class its Clone through its copy constructor.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace platform
