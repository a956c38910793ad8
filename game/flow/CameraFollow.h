#pragma once
// Follows the leading hero to the right with a critically damped spring, never stands still
// during a run, and publishes the half extents of the view.

#include <functional>

#include "platform/core/Host.h"

namespace platform {
class Camera;
}

namespace game {

class CameraFollow : public platform::ComponentT<CameraFollow> {
public:
    using GetPlayer = std::function<platform::GameObject*()>;

    GetPlayer getPlayer;  // the object to follow; set by the hero manager at its creation
    platform::Ref<platform::Camera> cam;
    float leftBound = 0, rightBound = 0, bottomBound = 0, topBound = 0;
    platform::Vec3 p{};         // the position aimed at in the last frame
    float speed = 8;            // the aim point leads the camera by at least 150 / speed
    platform::Vec3 velocity{};  // smoothing state

    static inline platform::Ref<CameraFollow> _instance;
    static CameraFollow* instance();

    float camVertExtent() const { return _camVertExtent; }
    float camHorzExtent() const { return _camHorzExtent; }

    // The main camera's transform, or null when there is none.
    static platform::Transform* MainCameraTransform();

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    float _camVertExtent = 0;
    float _camHorzExtent = 0;
};

}  // namespace game
