#include "scene/AdsObjects.h"

#include <fstream>

#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdsDataSO.h"
#include "game/ads/AdsManager.h"
#include "game/ads/GDPR.h"
#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"

namespace scene {

namespace {

// Which configuration the next "AdsManager" is built with (set by InstallAdNetwork).
bool adsOn = false;
nlohmann::json adsConfig;

// What the house ads advertise: the songs and skins still locked, then tips for play.
std::vector<platform::ads::HouseAd> HouseAds() {
    std::vector<platform::ads::HouseAd> ads;
    if (auto* songs = game::SongsManager::Instance())
        for (const game::SongDTO& s : songs->songs)
            if (!s.unlocked)
                ads.push_back({"New song: " + (s.title.empty() ? s.name : s.title),
                               "Catch the music pick-up in a run to unlock it", 0x5a2d82});
    if (auto* skins = game::SkinsManager::Instance())
        for (const game::SkinDTO& s : skins->skins)
            if (!s.unlocked)
                ads.push_back(
                    {"New skin: " + s.name, "Skin pick-ups dress your balls in new colours", 0x2d8259});
    ads.push_back({"Split to win", "A ball that eats enough particles splits in two", 0x2d5a82});
    ads.push_back({"Mind the spikes", "One touch jumps every ball at once", 0x823a2d});
    return ads;
}

}  // namespace

void InstallAdNetwork(platform::Host& host, const AdsSetup& ads) {
    adsOn = ads.sim;
    adsConfig = ads.config;
    if (ads.sim) host.AddService<platform::ads::AdNetwork>(ads.network);
}

void LoadAdsOverrides(game::AdsDataSO& data, const std::filesystem::path& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return;
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::string error;
    if (!in && !in.eof()) {
        error = "cannot be read";
    } else if (j.is_discarded()) {
        error = "is not valid JSON";
    } else if (!data.ApplyJson(j, error)) {
        error = "has a bad value: " + error;
    }
    if (!error.empty())
        platform::Log::Warning(file.string() + " " + error +
                               "; using the game's own ad settings (fix or delete the file)");
}

platform::GameObject& BuildAdsManager(platform::Scene& s) {
    platform::GameObject& o = s.CreateObject("AdsManager");
    auto& manager = o.AddComponent<game::AdsManager>();
    auto& adapter = o.AddComponent<game::AdmobAdsManager>();
    o.AddComponent<game::GDPR>();
    manager.admobAds.Reset(&adapter);
    // Only the first copy is kept; later copies remove themselves and need no configuration.
    if (!game::AdsManager::Instance()) {
        auto data = std::make_shared<game::AdsDataSO>();
        const auto& prefs = s.host().prefs().path();
        std::string error;
        if (adsConfig.is_object()) {
            if (!data->ApplyJson(adsConfig, error))
                platform::Log::Warning("the replay's ad settings have a bad value: " + error);
        } else if (!prefs.empty()) {
            LoadAdsOverrides(*data, prefs.parent_path() / "ads.json");
        }
        if (!adsOn) data->_enableAds = false;
        manager.adsData = data;
        adapter.adsData = data;
        if (auto* network = platform::ads::AdNetwork::Find()) network->SetHouseAds(HouseAds());
    }
    return o;
}

bool RouteAdClick(platform::Host& host, const std::string& id) {
    auto* network = host.GetService<platform::ads::AdNetwork>();
    if (id == "btn-ad-close" || id == "btn-ad-click") {
        if (!network || !network->fullScreenShowing()) {
            platform::Log::Warning("click on \"" + id + "\" dropped: no ad is showing");
        } else if (id == "btn-ad-click") {
            network->ClickShowing();
        } else if (!network->CloseShowing()) {
            platform::Log::Warning("click on \"btn-ad-close\" dropped: the ad cannot be closed yet");
        }
        return true;
    }
    if (network && network->fullScreenShowing()) {
        platform::Log::Warning("click on \"" + id + "\" dropped: an ad is on the screen");
        return true;
    }
    return false;
}

void InstallAdsStateSection(platform::Host& host) {
    host.SetStateSection("ads", [&host] {
        game::AdsManager* m = game::AdsManager::instance();
        if (!m) return nlohmann::json();
        nlohmann::json j = {{"idleTime", m->idleTime()},
                            {"CanShowInter", m->CanShowInter},
                            {"CanShowReward", m->CanShowReward},
                            {"interCounter", m->interCounter()},
                            {"rewardCounter", m->rewardCounter()}};
        if (game::AdmobAdsManager* a = m->admobAds.get()) {
            j["showing"] = a->isAdShowing;
            j["held"] = {{"banner", a->_bannerView != nullptr},
                         {"interstitial", a->_interstitialAd != nullptr},
                         {"rewarded", a->_rewardedAd != nullptr},
                         {"app_open", a->appOpenAd != nullptr}};
        }
        if (m->adsData) j["flags"] = m->adsData->ToJson();
        auto* network = host.GetService<platform::ads::AdNetwork>();
        j["network"] = network ? "sim" : "off";
        if (network) {
            j["onScreen"] = {
                {"fullScreen", network->fullScreenShowing()},
                {"kind", network->fullScreenShowing() ? platform::ads::KindName(network->showingKind()) : ""},
                {"shownFor", network->shownFor()},
                {"banner", network->bannerVisible()}};
        }
        return j;
    });
}

}  // namespace scene
