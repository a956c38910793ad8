/*
 * Keeps the main camera on the object that getPlayer returns. Start caches the camera, derives the
 * limits from its size and jumps to the target; LateUpdate then eases towards an aim point while
 * GameManager reports a live run. Start reads the orthographic size that CameraFit sets in Awake,
 * so the size must be final by then.
 */
#include "game/flow/CameraFollow.h"

#include <limits>

#include "game/flow/CameraFit.h"
#include "game/flow/FindOnce.h"
#include "game/flow/GameManager.h"
#include "platform/render/Camera.h"

namespace game {

namespace {
float ClampTo(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
}  // namespace

CameraFollow* CameraFollow::instance() { return FindOnce(_instance); }

platform::Transform* CameraFollow::MainCameraTransform() {
    platform::Camera* c = platform::Camera::main();
    return c ? &c->transform() : nullptr;
}

void CameraFollow::Start() {
    cam.Reset(platform::Camera::main());
    if (!cam) return;
    _camVertExtent = cam->orthographicSize;
    _camHorzExtent = cam->aspect() * _camVertExtent;
    const platform::Vec2 visible = CameraFit::VISIBLE_SIZE;
    leftBound = 0 - visible.x * 0.5f + _camHorzExtent;
    rightBound = std::numeric_limits<float>::max();
    // With a vertical extent of 320 both vertical limits become 0 (-320 + 320 and 320 - 320), so
    // the aim height stays fixed.
    bottomBound = 0 - visible.y * 0.5f + _camVertExtent;
    topBound = visible.y * 0.5f + 0 - _camVertExtent;
    if (platform::GameObject* target = getPlayer ? getPlayer() : nullptr) {
        platform::Vec3 t = target->transform().position();
        platform::Transform& ct = cam->transform();
        ct.SetPosition({ClampTo(t.x, leftBound, rightBound), ClampTo(t.y, bottomBound, topBound), ct.position().z});
    }
}

void CameraFollow::LateUpdate() {
    GameManager* gm = GameManager::instance();
    if (!gm || !gm->running() || !cam) return;
    platform::GameObject* target = getPlayer ? getPlayer() : nullptr;
    if (!target) return;
    platform::Transform& ct = cam->transform();
    platform::Vec3 camPos = ct.position();
    platform::Vec3 obj = target->transform().position();
    float tx = obj.x;
    // At speed 8 the least lead is 18.75: a camera at 100 with its target at 110 aims for 118.75.
    if (obj.x - camPos.x < 150 / speed) tx = camPos.x + 150 / speed;
    p = {ClampTo(tx, leftBound, rightBound), ClampTo(obj.y, bottomBound, topBound), transform().position().z};
    // SmoothDamp updates velocity, which has to persist between frames for the motion to stay
    // continuous.
    ct.SetPosition(platform::mathf::SmoothDamp(camPos, p, velocity, 0.15f, std::numeric_limits<float>::infinity(),
                                               platform::Time::deltaTime()));
}

void CameraFollow::OnDisable() { getPlayer = nullptr; }

}  // namespace game
