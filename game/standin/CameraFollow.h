#pragma once
// Stand-in for the camera follower until the flow branch lands: the object that carries it
// is the main camera.

#include "game/flow/FindOnce.h"

namespace game {

class CameraFollow : public platform::ComponentT<CameraFollow> {
public:
    static CameraFollow* instance() { return FindOnce(_instance); }
    float camVertExtent() const { return _camVertExtent; }
    float camHorzExtent() const { return _camHorzExtent; }
    std::function<platform::GameObject*()> getPlayer;

    float _camVertExtent = 320;
    float _camHorzExtent = 480;
    static inline platform::Ref<CameraFollow> _instance;
};

}  // namespace game
