#pragma once
// Placeholder orthographic camera until the renderer lands: half-height and aspect only.

#include "platform/core/Host.h"

namespace platform {

class Camera : public ComponentT<Camera> {
public:
    float orthographicSize = 5;  // half the visible height in world units
    float aspect() const { return 1280.0f / 720.0f; }
    // The first live camera on an object tagged "MainCamera".
    static Camera* main() {
        for (Camera* c : Host::Current().scene().FindAll<Camera>())
            if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
        return nullptr;
    }
};

}  // namespace platform
