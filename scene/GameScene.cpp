#include "scene/GameScene.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"

namespace scene {

namespace {
void BuildGameScene(platform::Scene& s) {
    platform::GameObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0, 0, -10});
}
}  // namespace

void Install(platform::Host& host, const Setup& setup) {
    platform::AudioEngineConfig audio;
    audio.headless = setup.headless;
    auto& engine = host.AddService<platform::AudioEngine>(audio);
    if (!setup.musicDir.empty()) engine.library().AddFolder(setup.musicDir, true);
    engine.library().AddFolder(platform::AudioLibrary::DefaultFolder(), false);
    host.scene().Register(kGameSceneIndex, "Game", BuildGameScene);
}

void SetScreenshot(platform::Host& host, const std::string& file, long long frame) {
    platform::Log::Warning("screenshots need the renderer, which is not part of this build yet");
}

std::string Summary(platform::Host& host) {
    return "ticles demo: " + std::to_string(host.time().frameCount) + " frames, " +
           std::to_string(host.scene().objectCount()) + " objects";
}

}  // namespace scene
