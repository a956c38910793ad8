#pragma once
// The view as the moving objects of the level see it: the main camera's x and the left-behind
// test (the object lies wholly left of the view).

#include "game/flow/CameraFollow.h"

namespace game::view {

// The main camera's transform, cached: looking the camera up scans the scene, and every
// particle asks every frame. The cache empties itself when the camera goes with a reload.
inline platform::Transform* CameraTransform() {
    static platform::Ref<platform::Transform> cached;
    if (!cached) cached.Reset(CameraFollow::MainCameraTransform());
    return cached.get();
}

inline float CameraX() {
    platform::Transform* t = CameraTransform();
    return t ? t->position().x : 0.0f;
}

inline float HorzExtent() {
    CameraFollow* cf = CameraFollow::instance();
    return cf ? cf->camHorzExtent() : 0.0f;
}

// main camera x > x + halfWidth + camHorzExtent
inline bool LeftBehind(float x, float halfWidth) { return CameraX() > x + halfWidth + HorzExtent(); }

}  // namespace game::view
