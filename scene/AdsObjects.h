#pragma once
// The advertising objects of the game scene: the persistent "AdsManager" object (the ads
// manager, its adapter and the consent placeholder) with the scene's ads configuration, the
// simulated network's house ads, and the "ads" section of --dump-state.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ads/AdNetwork.h"

namespace platform {
class GameObject;
class Host;
class Scene;
}  // namespace platform

namespace game {
class AdsDataSO;
}

namespace scene {

struct AdsSetup {
    bool sim = false;  // false: no network at all, and the configuration's ads switched off
    platform::ads::AdNetworkSettings network;
    // Settings over the scene's instead of ads.json (a replay's, as it was recorded); null:
    // ads.json beside the preference file.
    nlohmann::json config;
};

// Adds the simulated network (when `ads.sim`), before the UI's hit-testing so that a
// full-screen ad takes the pointer first.
void InstallAdNetwork(platform::Host& host, const AdsSetup& ads);
// What the house ads advertise now: the locked songs and skins with their pictures, then tips.
std::vector<platform::ads::HouseAd> HouseAds();
// "AdsManager": built on every load; the copy of a reload destroys itself.
platform::GameObject& BuildAdsManager(platform::Scene& s);
// The scene's configuration, with "ads.json" beside the preference file over it when there is
// one. A file that cannot be read or parsed is reported in one line and changes nothing.
void LoadAdsOverrides(game::AdsDataSO& data, const std::filesystem::path& file);
// A scripted click meant for the ad on the screen ("btn-ad-close", "btn-ad-click"); true when
// it was one. Other clicks are dropped (and true returned) while a full-screen ad is up.
bool RouteAdClick(platform::Host& host, const std::string& id);
void InstallAdsStateSection(platform::Host& host);

}  // namespace scene
