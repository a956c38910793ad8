#include "scene/GameScene.h"

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"
#include "scene/Showcase.h"
#include "scene/art/Art.h"

namespace scene {

namespace {
void BuildGameScene(platform::Scene& s) {
    platform::GameObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0, 0, -10});
    auto& camera = cam.AddComponent<platform::Camera>();
    camera.orthographicSize = 320;  // half of the 640-unit band the game shows
}
}  // namespace

void Install(platform::Host& host, const Setup& setup) {
    platform::SortingLayers::Set({"Background", "Default", "Blocks", "Items", "Hero", "Effects", "UI"});
    platform::RendererSettings render;
    render.window = !setup.headless;
    auto& renderer = host.AddService<platform::Renderer>(render);
    if (renderer.hasWindow()) host.AddService<platform::SdlInput>();
    // Textures at the output's density: one texel per pixel for the visible 640-unit band.
    Art::Prepare(static_cast<float>(renderer.height()) / 640.0f);

    host.scene().Register(kGameSceneIndex, "Game", BuildGameScene);
    host.scene().Register(kShowcaseSceneIndex, "Showcase", BuildShowcaseScene);
}

void SetScreenshot(platform::Host& host, const std::string& file, long long frame) {
    auto* renderer = host.GetService<platform::Renderer>();
    if (!renderer) {
        platform::Log::Error("no screenshot of " + file + ": the renderer is not installed");
        return;
    }
    renderer->RequestScreenshot(file, frame);
}

std::string Summary(platform::Host& host) {
    return "ticles demo: " + std::to_string(host.time().frameCount) + " frames, " +
           std::to_string(host.scene().objectCount()) + " objects";
}

}  // namespace scene
