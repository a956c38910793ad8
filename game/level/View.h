#pragma once
// The view as the moving objects of the level see it: the main camera's x and the left-behind
// test (the object lies wholly left of the view).

#include "game/standin/CameraFollow.h"

namespace game::view {

// The main camera is the object that carries the camera follower.
inline float CameraX() {
    CameraFollow* cf = CameraFollow::instance();
    return cf ? cf->transform().position().x : 0.0f;
}

inline float HorzExtent() {
    CameraFollow* cf = CameraFollow::instance();
    return cf ? cf->camHorzExtent() : 0.0f;
}

// main camera x > x + halfWidth + camHorzExtent
inline bool LeftBehind(float x, float halfWidth) { return CameraX() > x + halfWidth + HorzExtent(); }

}  // namespace game::view
