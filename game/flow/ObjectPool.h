#pragma once
// Keeps idle copies of level pieces, keyed by their template's name, so that the block chunk
// generator does not create and destroy an object for every block. Each kind is a first-in,
// first-out queue; its last idle copy stays as the model for new copies, so a kind never runs dry.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Host.h"

namespace game {

class ObjectPool : public platform::ComponentT<ObjectPool> {
public:
    // --- Settings (scene) ---
    std::vector<platform::Ref<platform::GameObject>> objectPrefabs;  // the kinds kept
    std::map<std::string, std::deque<platform::Ref<platform::GameObject>>, std::less<>> pooledObjects;
    std::vector<int> amountToBuffer;  // copies made at start, per template index
    int defaultBufferAmount = 3;

    static inline platform::Ref<ObjectPool> _instance;
    static ObjectPool* instance();

    void Start() override;
    void Remap(platform::ReferenceMap& map) override { map(objectPrefabs); }

    // An active object with no parent, or null when the kind is unknown or has no stock.
    platform::GameObject* GetObjectForType(std::string_view objectType);
    // Takes the object back; false (object untouched) when its name is not a kind of the pool.
    bool PoolObject(platform::GameObject& obj);
};

}  // namespace game
