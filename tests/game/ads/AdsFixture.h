#pragma once
// The game scene with the simulated ad network on a headless host, driven frame by frame,
// with its trace and log kept for the checks.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdsManager.h"
#include "game/flow/GameManager.h"
#include "game/frontend/GuiManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "scene/GameScene.h"

namespace testing_support {

struct AdsFixture {
    platform::Host host;
    platform::ScriptedInput* input;
    std::vector<std::pair<platform::LogLevel, std::string>> log;

    explicit AdsFixture(platform::ads::AdNetworkSettings network = {}, bool sim = true)
        : host(platform::HostConfig{}) {
        game::GameManager::ResetClassState();
        host.trace().KeepInMemory(true);
        platform::Log::SetCapture(
            [this](platform::LogLevel l, std::string_view m) { log.emplace_back(l, std::string(m)); });
        input = &host.AddService<platform::ScriptedInput>();
        scene::Setup setup;
        setup.ads.sim = sim;
        setup.ads.network = network;
        scene::Install(host, setup);
        host.scene().LoadScene(scene::kGameSceneIndex);
    }
    ~AdsFixture() {
        platform::Log::SetCapture(nullptr);
        game::GameManager::ResetClassState();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    // Runs frames until `done` holds (at most `limit`); false when it never did.
    template <class F>
    bool Until(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            host.RunFrame();
        }
        return done();
    }
    long long frame() { return host.time().frameCount; }
    void Touch() {
        input->PressAt(frame());
        host.RunFrame();
    }
    void Click(const std::string& id) { game::GuiManager::instance()->OnButtonClick(id); }
    game::GameManager& gm() { return *game::GameManager::instance(); }
    game::AdsManager& ads() { return *game::AdsManager::instance(); }
    game::AdmobAdsManager& adapter() { return *ads().admobAds; }
    platform::ads::AdNetwork& network() { return *platform::ads::AdNetwork::Find(); }

    // The "ad" events of the trace, as "kind:event" (a continuation's reason appended).
    std::vector<std::string> AdEvents(const std::string& kind = {}) {
        std::vector<std::string> out;
        for (auto& e : host.trace().events()) {
            if (e["event"] != "ad" || (!kind.empty() && e["kind"] != kind)) continue;
            std::string s = e["kind"].get<std::string>() + ":" + e["ad_event"].get<std::string>();
            if (e.contains("reason")) s += ":" + e["reason"].get<std::string>();
            out.push_back(s);
        }
        return out;
    }
    int Count(const std::string& kindEvent) {
        int n = 0;
        for (auto& s : AdEvents())
            if (s.rfind(kindEvent, 0) == 0) ++n;
        return n;
    }
    long long FrameOf(const std::string& kindEvent, int nth = 0) {
        for (auto& e : host.trace().events())
            if (e["event"] == "ad" &&
                e["kind"].get<std::string>() + ":" + e["ad_event"].get<std::string>() == kindEvent &&
                nth-- == 0)
                return e["frame"];
        return -1;
    }
    bool Logged(const std::string& line) {
        for (auto& [l, m] : log)
            if (m == line) return true;
        return false;
    }
    // Frames until the showing ad's close button works, by the network's own setting.
    // The close button works once it is shown and the guard against accidental presses is over.
    int CloseAfterFrames() {
        const float after = std::max(network().settings().interstitialCloseAfter, platform::ads::AdNetwork::kPressGuard);
        return static_cast<int>(std::ceil(after * 60)) + 1;
    }
    // Closes the app-open ad that greets every start.
    void CloseAppOpen() {
        if (!Until([&] { return network().fullScreenShowing(); }, 200)) return;
        Frames(CloseAfterFrames());
        network().CloseShowing();
        Frames(2);
    }
    // Title, play, first touch, and the run ended with the given spare lives: the offer is up.
    void ToOffer(int lives) {
        Click("btnPortadaPlay");
        Frames(2);
        Touch();
        gm().lives = lives;
        gm().EndGame();
        Frames(70);
    }
};

}  // namespace testing_support
