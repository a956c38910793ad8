#pragma once
// The game scene: what a level editor would have saved. Install adds the services the game
// needs to a host and registers the game scene's builder.

#include <functional>
#include <string>

#include "platform/render/Renderer.h"
#include "scene/AdsObjects.h"

namespace platform {
class Host;
}

namespace scene {

constexpr int kGameSceneIndex = 0;

struct Setup {
    bool headless = true;
    bool autoplay = false;
    std::string musicDir;
    std::string screenshot;
    long long screenshotAt = -1;
    int width = 1280;  // window or offscreen frame, pixels
    int height = 720;
    platform::RenderMode renderer = platform::RenderMode::Auto;  // a window's
    AdsSetup ads;  // off unless asked for (the executable asks for the simulated network)
    bool simulatedAudioDevice = false;  // tests: device-mode audio whose device the test plays
    // Adds input services that must see the window's input and come before the UI's (a replay).
    std::function<void(platform::Host&)> addInput;
};

void Install(platform::Host& host, const Setup& setup);
// Puts every class-wide value of the game back to its start-of-process value (Install does it).
void ResetClassState();
// Asks the renderer for a PNG of frame `frame` (negative: the last frame drawn).
void SetScreenshot(platform::Host& host, const std::string& file, long long frame);
// One paragraph about the run so far (the headless demo prints it).
std::string Summary(platform::Host& host);

}  // namespace scene
