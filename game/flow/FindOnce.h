#pragma once
// The find-once lookup behind every class-wide `instance` property: the cache is re-filled
// with the first active component of the type whenever it is empty or its target was
// destroyed (as after a scene reload).

#include "platform/core/Host.h"

namespace game {

template <class T>
T* FindOnce(platform::Ref<T>& cache) {
    if (!cache) cache.Reset(platform::FindFirstObjectOfType<T>());
    return cache.get();
}

}  // namespace game
