#pragma once
// The view as the moving objects of the level see it: the main camera's x and the left-behind
// test (the object lies wholly left of the view).

#include "game/flow/CameraFollow.h"

namespace game::view {

// The main camera's transform, cached: looking the camera up scans the scene, and every
// particle asks every frame. The cache empties itself when the camera goes with a reload.
// A class-wide value like the managers' `instance`: a second game in the process (a replay
// watched) keeps its own while it runs.
inline platform::Ref<platform::Transform>& CameraCache() {
    static platform::Ref<platform::Transform> cached;
    return cached;
}
inline platform::Transform* CameraTransform() {
    platform::Ref<platform::Transform>& cached = CameraCache();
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
inline bool LeftBehind(float x, float halfWidth) {
    return CameraX() > x + halfWidth + HorzExtent();
}

}  // namespace game::view
