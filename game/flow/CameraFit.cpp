/*
 * Sets the main camera's orthographic size to 320, half the design height.
 */
#include "game/flow/CameraFit.h"

#include "platform/render/Camera.h"

namespace game {

void CameraFit::Awake() {
    if (platform::Camera* cam = platform::Camera::main()) cam->orthographicSize = VISIBLE_SIZE.y * 0.5f;
}

}  // namespace game
