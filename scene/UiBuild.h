#pragma once
// Small builders shared by the scene's screens: a UI rectangle, the density at which the
// interface's pictures are drawn, and the renderer's line.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiRect.h"
#include "scene/art/Art.h"

namespace scene {

// An object with a UI rectangle anchored at `anchor` (both corners), at `pos`, `size` big.
inline platform::GameObject& Rect(platform::Scene& s, const std::string& name, platform::Transform* parent,
                                  platform::Vec2 anchor, platform::Vec2 pos, platform::Vec2 size) {
    platform::GameObject& o = s.CreateObject(name, parent);
    auto& r = o.AddComponent<platform::UiRect>();
    r.Anchor(anchor);
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

// Output pixels per reference pixel of the interface: the output height over 720 (the camera
// shows 640 units).
inline float UiDensity() {
    return Art::Get().pixelsPerUnit() * 640.0f / 720.0f;
}

// The information screen's line on what draws the frames ("renderer: gpu (opengl)").
inline std::string RendererLine() {
    platform::Renderer* r =
        platform::Host::HasCurrent() ? platform::Host::Current().GetService<platform::Renderer>() : nullptr;
    return "renderer: " + (r ? r->description() : std::string("none"));
}

}  // namespace scene
