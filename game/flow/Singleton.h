#pragma once
// Base for a component that exists once per process and survives scene reloads. A second
// copy, arriving with a reloaded scene, destroys its own object at creation.

#include "platform/core/Host.h"

namespace game {

template <class T>
class Singleton : public platform::Component {
public:
    // The registered component; no lookup, may be empty.
    static T* Instance() { return instance.get(); }

    // Derived classes that override Awake must call this first.
    void Awake() override {
        if (!instance) {
            instance.Reset(static_cast<T*>(this));
            platform::DontDestroyOnLoad(gameObject());
        } else if (instance.get() != static_cast<T*>(this)) {
            platform::Destroy(gameObject());
        } else {
            platform::DontDestroyOnLoad(gameObject());
        }
    }

    void DestroyObject() { platform::Destroy(gameObject()); }

    static inline platform::Ref<T> instance;
};

}  // namespace game
