/*
 * Hands out copies of prefabs by name and takes them back for reuse. Start creates the lists and
 * fills them with inactive copies, GetObjectForType removes one and activates it, and PoolObject
 * files an object under the name it carries at that moment.
 */
#pragma once
// Stand-in for the object pool until the flow branch lands.

#include <map>
#include <string>
#include <vector>

#include "game/flow/FindOnce.h"

namespace game {

class ObjectPool : public platform::ComponentT<ObjectPool> {
public:
    static ObjectPool* instance() { return FindOnce(_instance); }
    std::vector<platform::Ref<platform::GameObject>> objectPrefabs;
    std::vector<int> amountToBuffer;
    int defaultBufferAmount = 3;

    void Start() override {
        pooledObjects.clear();
        for (size_t i = 0; i < objectPrefabs.size(); ++i) {
            platform::GameObject* t = objectPrefabs[i].get();
            if (!t) continue;
            // Creates the key even when the amount is 0; PoolObject refuses names without one.
            pooledObjects[t->name()].clear();
            // With amounts {5} and two prefabs, the first gets 5 copies and the second the default
            // 3.
            int n = i < amountToBuffer.size() ? amountToBuffer[i] : defaultBufferAmount;
            for (int k = 0; k < n; ++k) {
                platform::GameObject& o = platform::Instantiate(*t);
                o.SetName(t->name());
                PoolObject(&o);
            }
        }
    }
    platform::GameObject* GetObjectForType(const std::string& objectType) {
        auto it = pooledObjects.find(objectType);
        if (it == pooledObjects.end() || it->second.empty()) return nullptr;
        auto& list = it->second;
        // The last pooled object stays behind as the template for new copies: with 3 buffered, two
        // requests empty the list down to one and the third clones it.
        if (list.size() >= 2) {
            platform::GameObject* o = list.front().get();
            list.erase(list.begin());
            o->transform().SetParent(nullptr);
            o->SetActive(true);
            return o;
        }
        platform::GameObject& o = platform::Instantiate(*list.front());
        o.SetName(objectType);
        o.transform().SetParent(nullptr);
        o.SetActive(true);
        return &o;
    }
    bool PoolObject(platform::GameObject* obj) {
        auto it = pooledObjects.find(obj->name());
        // An unknown name leaves the object active and with the caller.
        if (it == pooledObjects.end()) return false;
        obj->SetActive(false);
        obj->transform().SetParent(&transform());
        it->second.emplace_back(obj);
        return true;
    }

    std::map<std::string, std::vector<platform::Ref<platform::GameObject>>> pooledObjects;
    static inline platform::Ref<ObjectPool> _instance;
};

}  // namespace game
