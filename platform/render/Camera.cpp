/*
 * Finds the main camera in a static list of cameras and converts points between world, screen and
 * viewport space. Constructors add to the list and the destructor removes, so it holds only
 * existing cameras. The conversions all start from the RenderView that View builds, so they agree
 * with each other on scale and centre.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
// Every camera in creation order. Cameras are few, and nearly every moving object asks for
// the main one each frame, so a short list beats a scan of the scene.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }
// A copy has to list itself too. The shake offset is not copied and starts at zero.
Camera::Camera(const Camera& o)
    : ComponentT<Camera>(o), orthographicSize(o.orthographicSize), backgroundColor(o.backgroundColor) {
    Cameras().push_back(this);
}
Camera::~Camera() {
    auto& all = Cameras();
    // Relies on every constructor having listed the camera, since erasing end() is not allowed.
    // Erasing in place keeps the creation order FindMain depends on.
    all.erase(std::find(all.begin(), all.end(), this));
}

Camera* Camera::main() { return Host::HasCurrent() ? FindMain(Host::Current().scene()) : nullptr; }

Camera* Camera::FindMain(const Scene& scene) {
    // The list spans all scenes, so the scene is checked as well as the tag.
    for (Camera* c : Cameras())
        if (c->isActiveAndEnabled() && &c->gameObject().scene() == &scene && c->gameObject().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

int Camera::pixelWidth() const {
    const Renderer* r = gameObject().scene().host().GetService<Renderer>();
    return r ? r->width() : kDefaultWidth;
}

int Camera::pixelHeight() const {
    const Renderer* r = gameObject().scene().host().GetService<Renderer>();
    return r ? r->height() : kDefaultHeight;
}

RenderView Camera::View(int width, int height) const {
    RenderView v;
    v.cameraPosition = transform().position().xy();
    v.width = width;
    v.height = height;
    // A size of zero or less is taken as 1 to avoid dividing by zero. With size 320 at 1280 x 720,
    // the scale is 720 / 640 = 1.125 pixels per unit and halfW is about 569.
    float halfH = orthographicSize > 0 ? orthographicSize : 1;
    v.pixelsPerUnit = height / (2.0f * halfH);
    float halfW = halfH * static_cast<float>(width) / static_cast<float>(height);
    v.worldMin = v.cameraPosition - Vec2{halfW, halfH};
    v.worldMax = v.cameraPosition + Vec2{halfW, halfH};
    return v;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    RenderView v = View();
    Vec2 s = v.ToScreen(world.xy());
    return {s.x, s.y, world.z - transform().position().z};
}

// The inverse of RenderView::ToScreen: y is subtracted because screen y grows downwards. In a 1280
// x 720 output, pixel (640, 360) gives the camera's own x and y.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    RenderView v = View();
    Vec3 cam = transform().position();
    return {cam.x + (screen.x - v.width * 0.5f) / v.pixelsPerUnit,
            cam.y - (screen.y - v.height * 0.5f) / v.pixelsPerUnit, cam.z + screen.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    RenderView v = View();
    Vec2 s = v.ToScreen(world.xy());
    // Viewport y grows upwards, so it is flipped: pixel row 180 of 720 becomes 0.75.
    return {s.x / v.width, 1.0f - s.y / v.height, world.z - transform().position().z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    RenderView v = View();
    return ScreenToWorldPoint({viewport.x * v.width, (1.0f - viewport.y) * v.height, viewport.z});
}

}  // namespace platform
