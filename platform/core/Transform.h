#pragma once
// Position, rotation (degrees about z) and scale of a GameObject, relative to its parent.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class Component;
class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; Touch(); }
    void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    // Product of the scales up the hierarchy (exact when rotations keep axes aligned).
    Vec3 lossyScale() const;
    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

    // Local to world, in the xy plane.
    Affine2 localToWorld() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Moves this transform under `parent` (null for the root). With worldPositionStays the
    // world placement is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    Transform* Find(std::string_view childName) const;

    // Bumped on every change of this transform or of any ancestor's placement.
    uint64_t version() const;
    // Bumped on every change of any transform: lets a service skip a pass when nothing moved.
    static uint64_t changeCount() { return changeCount_; }

    // A service that mirrors transforms elsewhere (the physics world) watches them for a
    // component of its own: when this transform or an ancestor's placement changes, `who`
    // joins `moved`, once, until the service takes it back with Unlisted. Unwatch before the
    // list or the component goes.
    void Watch(std::vector<Component*>& moved, Component& who);
    void Unwatch(std::vector<Component*>& moved, Component& who);
    // `who` was taken off its list: the next change lists it again.
    void Unlisted(const Component& who);

private:
    friend class GameObject;
    friend class Scene;
    void Touch() {
        ++localVersion_;
        ++changeCount_;
        if (watchedBelow_) MarkMoved();
    }
    void DetachFromParent();
    void AttachTo(Transform* parent);
    void MarkMoved();               // lists the watchers of this transform and of its descendants
    void CountWatches(int delta);   // on this transform and its ancestors

    GameObject* owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t localVersion_ = 0;
    struct Watcher {
        std::vector<Component*>* moved;
        Component* who;
        bool listed;  // in *moved now
    };
    std::vector<Watcher> watchers_;
    int watchedBelow_ = 0;  // watchers here and in the descendants: zero skips the whole subtree
    inline static uint64_t changeCount_ = 0;
};

}  // namespace platform
