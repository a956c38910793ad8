/*
 * Owns the game objects and takes their components through creation, frame hooks, destruction and
 * scene loads. Objects and components remember their slot in objects_ and behaviours_; destruction
 * only nulls the slot, and Compact later closes the gaps and renumbers. Destroy requests queue
 * while deferring() holds and take effect in FlushDestroyed. In the same way, objects made by a
 * scene builder wait in deferredAwake_ until RunDeferredAwake. RunStarts has to come before the
 * hook passes for a new component to take part, since those skip whatever has not started.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Host.h"

namespace platform {

Scene::Scene(Host& host) : host_(&host) {}

Scene::~Scene() { Clear(); }

// --- Creation -------------------------------------------------------------------------------

void Scene::AddObject(std::unique_ptr<GameObject> obj) {
    // template_ has to be set before this call: it decides whether the object counts in
    // liveObjects_, and DestroyNow subtracts by the same test.
    obj->index_ = objects_.size();
    if (!obj->template_) ++liveObjects_;
    objects_.push_back(std::move(obj));
}

void Scene::RegisterComponent(Component& c) {
    c.sceneIndex_ = behaviours_.size();
    behaviours_.push_back(&c);
    unusedHooks_.push_back(0);
}

void Scene::SetHookUnused(const Component& c, uint8_t hook) {
    // The identity check keeps a component that is unregistered or already removed from marking
    // another one's slot.
    if (c.sceneIndex_ < behaviours_.size() && behaviours_[c.sceneIndex_] == &c) unusedHooks_[c.sceneIndex_] |= hook;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    ref.template_ = parent && parent->gameObject().template_;
    ref.awakeDeferred_ = building_ > 0;
    AddObject(std::move(obj));
    if (parent) {
        ref.transform_.parent_ = parent;
        parent->children_.push_back(&ref.transform_);
    }
    // Runs once the parent link is made, so that the parent's state can count.
    ref.RefreshActive();
    if (ref.awakeDeferred_) deferredAwake_.push_back(&ref);
    return ref;
}

GameObject& Scene::CreateTemplate(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    ref.template_ = true;
    AddObject(std::move(obj));
    ref.RefreshActive();
    return ref;
}

// Copies depth first, parent before children, and records object, transform and component pairs in
// map as it goes. References still point at the original here; InstantiateTree remaps them
// afterwards. Every copy keeps awakeDeferred_ set until RunDeferredAwake clears it.
GameObject& Scene::CloneTree(const GameObject& src, Transform* parent, ReferenceMap& map,
                             std::vector<GameObject*>& created) {
    auto obj = std::make_unique<GameObject>(*this, src.name_);
    GameObject& dst = *obj;
    dst.template_ = parent && parent->gameObject().template_;
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    dst.awakeDeferred_ = true;
    dst.transform_.localPosition_ = src.transform_.localPosition_;
    dst.transform_.localRotation_ = src.transform_.localRotation_;
    dst.transform_.localScale_ = src.transform_.localScale_;
    AddObject(std::move(obj));
    if (parent) {
        dst.transform_.parent_ = parent;
        parent->children_.push_back(&dst.transform_);
    }
    created.push_back(&dst);
    map.Add(&src, &dst);
    map.Add(&src.transform_, &dst.transform_);
    for (auto& c : src.components_) {
        if (c->destroying_) continue;
        std::unique_ptr<Component> copy = c->Clone();
        map.Add(c.get(), copy.get());
        dst.Attach(std::move(copy));
    }
    for (Transform* child : src.transform_.children_) CloneTree(child->gameObject(), &dst.transform_, map, created);
    return dst;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateTree(original, parent, nullptr, 0);
}

GameObject& Scene::Instantiate(const GameObject& original, Vec3 position, float rotation, Transform* parent) {
    return InstantiateTree(original, parent, &position, rotation);
}

GameObject& Scene::InstantiateTree(const GameObject& original, Transform* parent, const Vec3* position, float rotation) {
    ReferenceMap map;
    std::vector<GameObject*> created;
    GameObject& root = CloneTree(original, parent, map, created);
    root.name_ += "(Clone)";
    if (position) {
        root.transform_.SetPosition(*position);
        root.transform_.SetRotation(rotation);
    }
    // Remapping waits for the whole tree, because a component may refer to an object copied after
    // it. References to things outside the tree are not in the map and keep their target.
    for (GameObject* o : created)
        for (auto& c : o->components_) c->Remap(map);
    // Computed for the whole tree first so that every copy's hooks see a settled hierarchy.
    root.RefreshActive();
    if (building_ > 0) {
        deferredAwake_.insert(deferredAwake_.end(), created.begin(), created.end());
    } else {
        RunDeferredAwake(created);
    }
    return root;
}

void Scene::RunDeferredAwake(std::vector<GameObject*>& objects) {
    // Held as Refs because a hook may destroy objects later in the list. All flags are cleared
    // before the first RefreshComponent, so a hook that reaches a later object does not find it
    // still deferred.
    std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    for (auto& r : refs)
        if (GameObject* o = r.get()) o->awakeDeferred_ = false;
    // Creation order; an object destroyed by an earlier hook is skipped.
    for (auto& r : refs) {
        GameObject* o = r.get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) o->RefreshComponent(*o->components_[i]);
    }
}

// --- Destruction ----------------------------------------------------------------------------

void Scene::Destroy(GameObject& obj) {
    // A repeated request is ignored, as is one for an object whose ancestor is being destroyed,
    // since DestroyNow sets the flag on the whole subtree.
    if (obj.destroyPending_) return;
    obj.destroyPending_ = true;
    destroyQueue_.emplace_back(&obj);
    if (!deferring()) FlushDestroyed();
}

void Scene::Destroy(GameObject& obj, float delay) {
    if (delay <= 0) {
        Destroy(obj);
        return;
    }
    // The due time is absolute game time: a delay of 1.5 asked for at 12.0 gives 13.5, and the
    // first FlushDestroyed at or after that destroys the object.
    delayedDestroy_.push_back({Ref<GameObject>(&obj), host_->time().time + static_cast<double>(delay)});
}

void Scene::Destroy(Component& c) {
    if (c.destroying_) return;
    destroyComponentQueue_.emplace_back(&c);
    if (!deferring()) FlushDestroyed();
}

// The flag goes on the root because a scene load looks only at parentless objects, and the fate of
// a root decides that of its whole subtree.
void Scene::DontDestroyOnLoad(GameObject& obj) { obj.transform_.root()->gameObject().persistent_ = true; }

// Works in passes over the subtree: OnDisable throughout, then OnDestroy for components that
// awoke, then the memory. Freeing comes last so that a hook can still reach the other objects of
// the subtree.
void Scene::DestroyNow(GameObject& obj) {
    obj.transform_.DetachFromParent();
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        o->destroyPending_ = true;
        // Pushed in reverse so that children pop in their own order: A with children B and C gives
        // A, B, C, and the freeing pass below goes C, B, A.
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    for (GameObject* o : subtree) {
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_)
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
    }
    for (GameObject* o : subtree)
        for (auto& c : o->components_) {
            c->destroying_ = true;
            if (c->awoken_) c->OnDestroy();
        }
    // Children before parents, so that no transform outlives its parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) ComponentDestroyed(*c);
        if (!o->template_) --liveObjects_;
        size_t idx = o->index_;
        // Leaves a null slot instead of erasing, so the index_ of the other objects holds until
        // Compact.
        objects_[idx].reset();
    }
    needsCompact_ = true;
}

void Scene::ComponentDestroyed(Component& c) {
    if (c.sceneIndex_ < behaviours_.size() && behaviours_[c.sceneIndex_] == &c) behaviours_[c.sceneIndex_] = nullptr;
}

void Scene::FlushDestroyed() {
    double now = host_->time().time;
    // Due delays go first so that their objects leave in this same flush. Reset marks the entry
    // for the erase below, which also drops entries whose object is already gone.
    for (auto& d : delayedDestroy_)
        if (d.obj && d.due <= now) {
            Destroy(*d.obj);
            d.obj.Reset();
        }
    std::erase_if(delayedDestroy_, [](const Delayed& d) { return !d.obj; });

    // Index loops: OnDestroy may destroy more.
    for (size_t i = 0; i < destroyComponentQueue_.size(); ++i) {
        Component* c = destroyComponentQueue_[i].get();
        if (!c || c->destroying_) continue;
        GameObject& o = *c->owner_;
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
        c->destroying_ = true;
        if (c->awoken_) c->OnDestroy();
        ComponentDestroyed(*c);
        auto it = std::find_if(o.components_.begin(), o.components_.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        if (it != o.components_.end()) o.components_.erase(it);
        needsCompact_ = true;
    }
    destroyComponentQueue_.clear();
    // Objects follow components, so an object that a component's OnDestroy asks to destroy goes in
    // the same flush.
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (GameObject* o = destroyQueue_[i].get()) DestroyNow(*o);
    destroyQueue_.clear();
    if (needsCompact_) Compact();
}

// Closes the gaps without reordering, so creation order survives: [A, null, C] becomes [A, C] and
// the sceneIndex_ of C drops from 2 to 1. It must not run inside a hook pass, which would then
// skip components moved down.
void Scene::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i]) {
            behaviours_[kept] = behaviours_[i];
            unusedHooks_[kept] = unusedHooks_[i];
            behaviours_[kept]->sceneIndex_ = kept;
            ++kept;
        }
    behaviours_.resize(kept);
    unusedHooks_.resize(kept);
    // The old value referred to positions that have just shifted. Starting over from 0 costs only
    // a rescan, as RunStarts passes over started components.
    startFrom_ = 0;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
    needsCompact_ = false;
}

// --- Lookup ---------------------------------------------------------------------------------

GameObject* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

size_t Scene::objectCount() const { return liveObjects_; }

// --- Scene loading --------------------------------------------------------------------------

void Scene::Register(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

const std::string& Scene::activeSceneName() const {
    static const std::string none;
    auto it = scenes_.find(activeIndex_);
    return it == scenes_.end() ? none : it->second.name;
}

void Scene::LoadScene(int buildIndex) {
    // There is one slot, so the last request of a frame wins: LoadScene(2) followed by
    // LoadScene(3) loads only 3.
    pendingLoad_ = buildIndex;
    if (!inFrame_) PerformPendingLoad();
}

void Scene::PerformPendingLoad() {
    if (pendingLoad_ < 0) return;
    int index = pendingLoad_;
    // Reset before any hook runs, so that a LoadScene made during this load is not wiped out. An
    // index that was never registered is dropped below and the current scene stays.
    pendingLoad_ = -1;
    auto it = scenes_.find(index);
    if (it == scenes_.end()) return;

    host_->NotifySceneUnloading();
    // Every object of the loaded scene goes, templates included; persistent roots stay.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (o && !o->transform_.parent_ && !o->persistent_) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (GameObject* o = r.get()) DestroyNow(*o);
    destroyQueue_.clear();
    delayedDestroy_.clear();
    Compact();

    activeIndex_ = index;
    ++loadCount_;
    // loading_ makes Destroy calls wait for the flush at the end, while building_ holds back
    // awakening until the builder has made the whole scene.
    loading_ = true;
    ++building_;
    it->second.builder(*this);
    --building_;
    std::vector<GameObject*> created;
    created.swap(deferredAwake_);
    RunDeferredAwake(created);
    host_->trace().Emit("scene_loaded", {{"index", index}, {"name", it->second.name}, {"reload", loadCount_ > 1}});
    sceneLoaded.Raise(index);
    if (loadCount_ > 1) sceneReloaded.Raise(index);
    loading_ = false;
    FlushDestroyed();
}

// --- Frame phases ---------------------------------------------------------------------------

void Scene::RunStarts() {
    // Components created by a Start start in the same pass. One that becomes live behind the
    // pass lowers startFrom_ again and starts in the next.
    size_t i = startFrom_;
    // SIZE_MAX lets NeedsStart record the lowest index seen during the pass. With the loop at 10,
    // a component going live at 3 sets 3, and the next pass begins there. If nothing is recorded,
    // the min below gives the list's size.
    startFrom_ = SIZE_MAX;
    for (; i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
    startFrom_ = std::min(startFrom_, behaviours_.size());
}

// Components made during the pass wait for their Start, so only the ones there at its start run.
template <void (Component::*Hook)(), uint8_t Bit>
void Scene::RunHook() {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        if (unusedHooks_[i] & Bit) continue;
        Component* c = behaviours_[i];
        // An earlier hook of this pass may have nulled the slot or disabled the component, so both
        // are tested right before the call.
        if (c && c->live_ && c->started_) (c->*Hook)();
    }
}

void Scene::RunFixedUpdate() { RunHook<&Component::FixedUpdate, kFixedUpdateHook>(); }
void Scene::RunUpdate() { RunHook<&Component::Update, kUpdateHook>(); }
void Scene::RunLateUpdate() { RunHook<&Component::LateUpdate, kLateUpdateHook>(); }

// Unlike a scene load, this takes the persistent roots too. Roots are held as Refs because
// destroying one may destroy another.
void Scene::Clear() {
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (o && !o->transform_.parent_) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (GameObject* o = r.get()) DestroyNow(*o);
    destroyQueue_.clear();
    delayedDestroy_.clear();
    Compact();
}

}  // namespace platform
