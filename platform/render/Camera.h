#pragma once
// An orthographic 2D camera. It looks along z at the world around its object's position;
// orthographicSize is half the visible height in world units and the output's aspect ratio
// gives the width. Screen points are output pixels with the origin at the top left (the
// same space as the pointer position), z the distance along the view.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace platform {

class Scene;

class Camera final : public ComponentT<Camera> {
public:
    Camera();
    Camera(const Camera& o);
    ~Camera() override;

    // --- Settings ---
    float orthographicSize = 320;
    Color backgroundColor = Color::Hex(0x0b0820);
    // Where the frame is drawn from, offset from the camera's position: a screen shake moves
    // the picture only. Nothing that reads the camera's position or its view sees it.
    Vec2 shake{};

    // The first live camera, in creation order, whose object is tagged "MainCamera"; null
    // when there is none.
    static Camera* main();
    // The same for a given scene (the renderer asks for its own host's camera).
    static Camera* FindMain(const Scene& scene);

    // Size of the output the camera renders to (the window or the offscreen surface);
    // 1280 x 720 when the host has no renderer.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
    // Output pixels per world unit.
    float pixelsPerUnit() const { return pixelHeight() / (2.0f * orthographicSize); }

    Vec3 WorldToScreenPoint(Vec3 world) const;
    // `screen.z` is the distance in front of the camera of the world point returned.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Viewport: (0, 0) bottom left, (1, 1) top right.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;

    // The view for a frame rendered at this camera's output size.
    RenderView View() const { return View(pixelWidth(), pixelHeight()); }
    RenderView View(int width, int height) const;
};

}  // namespace platform
