/*
 * Loads the game scene with scripted input and lets a test advance it, act on it and read back its
 * state. Click calls the GUI handler at once, while Touch needs a frame to be seen, and a scene
 * reload shows only after the next frame. Class-level game state outlives a host, so it is reset
 * on both construction and destruction to keep tests independent.
 */
#pragma once
// The game scene on a headless host, driven frame by frame.

#include "game/flow/GameManager.h"
#include "game/frontend/GuiManager.h"
#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "scene/GameScene.h"

namespace testing_support {

struct FlowFixture {
    platform::Host host;
    platform::ScriptedInput* input;

    FlowFixture() : host(platform::HostConfig{}) {
        game::GameManager::ResetClassState();
        game::GuiManager::mouseOnSound = false;
        // Switched on before the scene loads, so that States() also sees the first state, Loading.
        host.trace().KeepInMemory(true);
        input = &host.AddService<platform::ScriptedInput>();
        scene::Install(host, scene::Setup{});
        host.scene().LoadScene(scene::kGameSceneIndex);
    }
    ~FlowFixture() { game::GameManager::ResetClassState(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    long long frame() const { return const_cast<platform::Host&>(host).time().frameCount; }
    // Presses the pointer during the next frame.
    void Touch() {
        input->PressAt(frame());
        host.RunFrame();
    }
    void Click(const std::string& id) { game::GuiManager::instance()->OnButtonClick(id); }
    game::GameManager& gm() { return *game::GameManager::instance(); }
    std::vector<std::string> States() const {
        std::vector<std::string> out;
        for (auto& e : const_cast<platform::Host&>(host).trace().events())
            if (e["event"] == "state") out.push_back(e["to"]);
        return out;
    }
    // Title, play, first touch: a live run.
    void StartRun() {
        Frames(2);
        Click("btnPortadaPlay");
        Frames(1);
        Touch();
    }
};

}  // namespace testing_support
