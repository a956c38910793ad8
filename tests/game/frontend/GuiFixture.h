#pragma once
// The game scene on a headless host, with the GUI manager's sounds and links made observable:
// every link the game opens is recorded instead of reaching the desktop, and the click sound is
// a clip of its own so a test can tell it from other effects.

#include <memory>
#include <string>
#include <vector>

#include "game/frontend/GuiManager.h"
#include "game/music/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Links.h"
#include "tests/game/flow/FlowFixture.h"

namespace testing_support {

struct GuiFixture : FlowFixture {
    std::vector<std::string> opened;
    std::shared_ptr<platform::AudioClip> click = Clip("test-click");

    GuiFixture() {
        platform::Links::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Frames(2);  // loading, then the title screen
        Configure();
    }
    ~GuiFixture() { platform::Links::SetOpener(nullptr); }

    static std::shared_ptr<platform::AudioClip> Clip(const std::string& name) {
        return platform::AudioClip::FromSamples(name, std::vector<float>(4800, 0.1f), 1, 48000);
    }
    // A fresh GUI manager (after a reload) gets the test's click sound again.
    void Configure() { gui().soundClick = click; }
    game::GuiManager& gui() { return *game::GuiManager::instance(); }
    game::SoundManager& sound() { return *game::SoundManager::instance(); }

    // Silences every effect source, so that the next click sound is the only one playing.
    void QuietEffects() {
        for (auto& s : sound().efxSource)
            if (s) s->Stop();
    }
    int ClicksPlaying() {
        int n = 0;
        for (auto& s : sound().efxSource)
            if (s && s->isPlaying() && s->clip() == click) ++n;
        return n;
    }
    // Ends the run and waits for the continue offer.
    void ToOffer(int lives) {
        host.prefs().SetInt("lives", lives);
        Click("btnPortadaPlay");
        Frames(1);
        Configure();
        gm().lives = lives;
        Touch();
        gm().EndGame();
        Frames(61);
    }
    platform::GameObject* Object(const char* name) { return host.scene().Find(name); }
    bool Shown(const platform::Ref<platform::GameObject>& o) { return o && o->activeInHierarchy(); }
};

}  // namespace testing_support
