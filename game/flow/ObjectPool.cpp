/*
 * Start fills one queue per template, GetObjectForType lends from the front and PoolObject puts
 * objects back at the end. The object's name is the only link to its queue, so a lent object must
 * keep its name to be taken back.
 */
#include "game/flow/ObjectPool.h"

#include "game/flow/FindOnce.h"

namespace game {

ObjectPool* ObjectPool::instance() { return FindOnce(_instance); }

void ObjectPool::Start() {
    pooledObjects.clear();
    for (size_t i = 0; i < objectPrefabs.size(); ++i) {
        platform::GameObject* prefab = objectPrefabs[i].get();
        if (!prefab) continue;
        // Creates the entry first, because PoolObject refuses names that have no queue.
        pooledObjects[prefab->name()].clear();
        // Templates beyond the end of amountToBuffer get the default amount.
        int n = i < amountToBuffer.size() ? amountToBuffer[i] : defaultBufferAmount;
        for (int k = 0; k < n; ++k) {
            platform::GameObject& copy = platform::Instantiate(*prefab);
            copy.SetName(prefab->name());
            PoolObject(copy);
        }
    }
}

platform::GameObject* ObjectPool::GetObjectForType(std::string_view objectType) {
    auto it = pooledObjects.find(objectType);
    if (it == pooledObjects.end()) return nullptr;
    auto& list = it->second;
    // Copies destroyed with a parent they were lent to are gone from the game; forget them.
    std::erase_if(list, [](const platform::Ref<platform::GameObject>& r) { return !r; });
    if (list.empty()) return nullptr;
    // The last idle copy is never lent. With 3 in stock, two calls hand out pooled objects and the
    // third clones the one that remains.
    if (list.size() >= 2) {
        platform::GameObject* obj = list.front().get();
        list.pop_front();
        obj->transform().SetParent(nullptr, true);
        obj->SetActive(true);
        return obj;
    }
    platform::GameObject& copy = platform::Instantiate(*list.front());
    copy.SetName(list.front()->name());
    copy.transform().SetParent(nullptr, true);
    // The model was deactivated when it was pooled, so its copy is activated explicitly.
    copy.SetActive(true);
    return &copy;
}

bool ObjectPool::PoolObject(platform::GameObject& obj) {
    auto it = pooledObjects.find(obj.name());
    if (it == pooledObjects.end()) return false;
    obj.SetActive(false);
    obj.transform().SetParent(&transform(), true);
    it->second.emplace_back(&obj);
    return true;
}

}  // namespace game
