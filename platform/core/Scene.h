#pragma once
// The loaded scene and the persistent objects: creation, lookup, Instantiate, deferred
// Destroy, scene loading, and the per-frame dispatch of component hooks.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace platform {

class Host;

// Maps objects and components of a copied tree to their copies, for Component::Remap.
class ReferenceMap {
public:
    template <class T>
    void operator()(Ref<T>& ref) const {
        if (T* raw = ref.get()) {
            auto it = map_.find(static_cast<const Object*>(raw));
            if (it != map_.end()) ref.Reset(static_cast<T*>(const_cast<Object*>(it->second)));
        }
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) const {
        for (auto& r : refs) (*this)(r);
    }
    void Add(const Object* from, const Object* to) { map_[from] = to; }

private:
    std::unordered_map<const Object*, const Object*> map_;
};

using SceneBuilder = std::function<void(Scene&)>;

class Scene {
public:
    explicit Scene(Host& host);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Host& host() const { return *host_; }

    // --- Creation ---
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A template: inert (never active, never found, never updated) until copied.
    GameObject& CreateTemplate(std::string name);
    // Deep copy of `original` and its children with their components. References that pointed
    // inside the copied tree are re-pointed to the copy.
    GameObject& Instantiate(const GameObject& original, Vec3 position, float rotation = 0,
                            Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

    // --- Destruction (deferred to the end of the frame) ---
    void Destroy(GameObject& obj);
    void Destroy(GameObject& obj, float delay);
    void Destroy(Component& c);
    void DontDestroyOnLoad(GameObject& obj);

    // --- Lookup ---
    // First active, non-template object with that name, in creation order.
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindFirst() const {
        for (Component* c : behaviours_)
            if (c && !c->destroying_ && c->owner_->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (Component* c : behaviours_)
            if (c && !c->destroying_ && c->owner_->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // Live (not yet destroyed) scene objects, templates excluded.
    size_t objectCount() const;
    template <class F>
    void ForEachObject(F&& f) const {
        for (auto& o : objects_)
            if (o && !o->template_) f(*o);
    }

    // --- Scene loading ---
    void Register(int buildIndex, std::string name, SceneBuilder builder);
    // Loads at the end of the current frame (at once when no frame is running).
    void LoadScene(int buildIndex);
    int activeSceneIndex() const { return activeIndex_; }
    const std::string& activeSceneName() const;
    bool isLoadPending() const { return pendingLoad_ >= 0; }
    // Raised on reloads (every load after the first), after the creation steps of the new
    // objects and before their Start.
    Event<int> sceneReloaded;
    // Raised on every load, the first included, just before sceneReloaded.
    Event<int> sceneLoaded;
    int loadCount() const { return loadCount_; }

    // --- Frame phases, called by the Host ---
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    void PerformPendingLoad();
    // Destroys everything (used by the Host on shutdown).
    void Clear();

private:
    friend class GameObject;
    friend class Component;
    static constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
    template <void (Component::*Hook)(), uint8_t Bit>
    void RunHook();
    void SetHookUnused(const Component& c, uint8_t hook);
    // A component became live before its Start: the next start pass looks from there.
    void NeedsStart(const Component& c) { startFrom_ = std::min(startFrom_, c.sceneIndex_); }
    void AddObject(std::unique_ptr<GameObject> obj);
    void RegisterComponent(Component& c);
    void ComponentDestroyed(Component& c);
    // position null: the copy keeps the original's local placement.
    GameObject& InstantiateTree(const GameObject& original, Transform* parent, const Vec3* position, float rotation);
    GameObject& CloneTree(const GameObject& src, Transform* parent, ReferenceMap& map,
                          std::vector<GameObject*>& created);
    void RunDeferredAwake(std::vector<GameObject*>& objects);
    void DestroyNow(GameObject& obj);
    void MarkSubtree(GameObject& obj);
    void Compact();

    Host* host_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;  // every component in creation order; null once destroyed
    // Per component, the per-tick hooks it leaves to the base (bits of k...Hook): kept apart from
    // the components so that a pass skips them without touching their memory.
    std::vector<uint8_t> unusedHooks_;
    // Every live component before this index has started.
    size_t startFrom_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    struct Delayed {
        Ref<GameObject> obj;
        double due;
    };
    std::vector<Delayed> delayedDestroy_;
    std::vector<GameObject*> deferredAwake_;  // objects created by the running scene builder
    int building_ = 0;
    bool needsCompact_ = false;
    size_t liveObjects_ = 0;

    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::unordered_map<int, Entry> scenes_;
    int activeIndex_ = -1;
    int pendingLoad_ = -1;
    int loadCount_ = 0;
    bool inFrame_ = false;
    bool loading_ = false;
    // Destroy waits for the end of the frame (or of the load) while the host is calling hooks.
    bool deferring() const { return inFrame_ || loading_ || building_ > 0; }

public:
    // Used by the Host to tell whether Load may run at once.
    void SetInFrame(bool on) { inFrame_ = on; }
};

}  // namespace platform
