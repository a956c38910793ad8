/*
 * Keeps a tree of placements stored relative to the parent and works out world values by walking
 * up the parent chain on each call; nothing is cached. The setters end in Touch, which raises the
 * version counters and, where watchers exist, puts their components on the services' moved lists.
 * Each node counts the watchers in its subtree, so attaching, detaching, watching and unwatching
 * have to keep those counts in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <string_view>

#include "platform/core/GameObject.h"

namespace platform {

Affine2 Transform::localToWorld() const {
    Affine2 local = Affine2::TRS(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    Vec2 p = parent_->localToWorld().Apply(localPosition_.xy());
    // z lies outside the 2D matrix: it adds up along the parents, neither scaled nor rotated.
    return {p.x, p.y, parent_->position().z + localPosition_.z};
}

void Transform::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    SetLocalPosition(parent_->InverseTransformPoint(world));
}

float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void Transform::SetRotation(float worldDegrees) {
    // Rotations add up, so a parent at 30 degrees and a wanted 90 give a local 60.
    SetLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 p = localToWorld().Apply(local.xy());
    return {p.x, p.y, position().z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec2 p = localToWorld().Inverse().Apply(world.xy());
    return {p.x, p.y, world.z - position().z};
}

Transform::~Transform() {
    // Services unwatch first; this only keeps a late one from finding a freed entry.
    for (Watcher& w : watchers_)
        if (w.listed) std::erase(*w.moved, w.who);
}

void Transform::CountWatches(int delta) {
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += delta;
}

// The listed flag keeps a component from entering its list twice, and a child with a zero count is
// skipped with its whole subtree.
void Transform::MarkMoved() {
    for (Watcher& w : watchers_)
        if (!w.listed) {
            w.listed = true;
            w.moved->push_back(w.who);
        }
    for (Transform* c : children_)
        if (c->watchedBelow_) c->MarkMoved();
}

void Transform::Watch(std::vector<Component*>& moved, Component& who) {
    watchers_.push_back({&moved, &who, false});
    CountWatches(1);
}

void Transform::Unwatch(std::vector<Component*>& moved, Component& who) {
    for (auto it = watchers_.begin(); it != watchers_.end(); ++it) {
        if (it->moved != &moved || it->who != &who) continue;
        if (it->listed) std::erase(moved, &who);
        watchers_.erase(it);
        CountWatches(-1);
        return;
    }
}

void Transform::Unlisted(const Component& who) {
    for (Watcher& w : watchers_)
        if (w.who == &who) w.listed = false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // The ancestors lose this whole subtree's count while parent_ still leads to them.
    if (watchedBelow_) parent_->CountWatches(-watchedBelow_);
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    parent_ = nullptr;
}

void Transform::AttachTo(Transform* parent) {
    parent_ = parent;
    if (!parent_) return;
    parent_->children_.push_back(this);
    if (watchedBelow_) parent_->CountWatches(watchedBelow_);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // World values are read while the old parent is still linked; after AttachTo the same calls
    // would go through the new one.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    DetachFromParent();
    AttachTo(parent);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // A world scale of 6 under a parent scale of 2 gives a local 3; a zero parent scale cannot
        // be divided out, so the world value is stored as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // With worldPositionStays false no setter has run, so this call is what reports the change of
    // parent.
    Touch();
    owner_->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == childName) return c;
    return nullptr;
}

uint64_t Transform::version() const {
    uint64_t v = localVersion_;
    // Versions only grow, so while the chain of parents stays the same the sum changes whenever
    // one level changes.
    for (const Transform* t = parent_; t; t = t->parent_) v += t->localVersion_;
    return v;
}

}  // namespace platform
