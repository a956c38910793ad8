// The ads configuration: the scene's values, "ads.json" over them, and what a bad file does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/ads/AdsControlSO.h"
#include "game/ads/AdsDataSO.h"
#include "game/ads/PolicyDataSO.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Links.h"
#include "platform/core/Log.h"
#include "scene/AdsObjects.h"

namespace {

namespace fs = std::filesystem;

TEST(AdsConfig, DefaultsAreTheNetworksTestUnits) {
    game::AdsDataSO d;
    for (const std::string* id :
         {&d.AndroidIdBanner, &d.AndroidIdInterstitial, &d.AndroidIdReward, &d.AndroidIdRewardInterstitial,
          &d.AndroidIdOpenApp, &d.IOSIdBanner, &d.IOSIdNative})
        EXPECT_TRUE(platform::ads::AdNetwork::IsValidUnitId(*id)) << *id;
    EXPECT_EQ(d.NativeAdsID(), d.OpenAppID());
    EXPECT_EQ(d.IOSIdNative, d.AndroidIdOpenApp);
    EXPECT_FLOAT_EQ(d.MinDelayBetweenInterstitial(), 20);
}

TEST(AdsConfig, AFileOverridesTheSceneAndABadOneChangesNothing) {
    fs::path file = fs::temp_directory_path() / ("ticles-ads-" + std::to_string(::getpid()) + ".json");
    std::vector<std::string> warnings;
    platform::Log::SetCapture([&](platform::LogLevel l, std::string_view m) {
        if (l == platform::LogLevel::Warning) warnings.emplace_back(m);
    });
    struct Case {
        const char* text;
        bool applies;
    };
    for (const Case& c : {Case{R"({"_minDelayBetweenInterstitial": 5, "_enableBanner": false,
                                   "AndroidIdBanner": "sim-app-pub-1234567890123456/1234567890"})",
                               true},
                          Case{"{not json", false}, Case{R"({"_enableBanner": "no"})", false},
                          Case{R"({"_minDelayBetweenInterstitial": -1})", false},
                          Case{R"({"AndroidIdBanner": "ca-app-pub-1/2"})", false},
                          Case{R"({"_enableBanner": false, "_colour": 3})", false}, Case{"[1, 2]", false}}) {
        SCOPED_TRACE(c.text);
        std::ofstream(file) << c.text;
        warnings.clear();
        game::AdsDataSO d;
        scene::LoadAdsOverrides(d, file);
        EXPECT_EQ(d.MinDelayBetweenInterstitial(), c.applies ? 5 : 20);
        EXPECT_EQ(d.BannerEnabled(), !c.applies);
        EXPECT_EQ(d.BannerID(),
                  c.applies ? "sim-app-pub-1234567890123456/1234567890" : game::AdsDataSO().BannerID());
        EXPECT_EQ(warnings.size(), c.applies ? 0u : 1u) << "one line for a bad file";
    }
    fs::remove(file);
    game::AdsDataSO d;
    scene::LoadAdsOverrides(d, file);  // no file: nothing to say
    EXPECT_TRUE(warnings.empty() || warnings.size() == 1);
    platform::Log::SetCapture(nullptr);
}

TEST(AdsConfig, PolicyLinkAndControlAsset) {
    game::PolicyDataSO p;
    for (const char* link : {"https://example.org/privacy", "example.org/privacy"}) {
        p._privacyPolicyLink = link;
        EXPECT_EQ(p.PolicyURL(), "https://example.org/privacy");
    }
    p._privacyPolicyLink = "";
    EXPECT_EQ(p.PolicyURL(), "https://");

    std::vector<std::string> warnings;
    platform::Log::SetCapture([&](platform::LogLevel, std::string_view m) { warnings.emplace_back(m); });
    game::AdsControlSO control;
    control.OnValidate();
    EXPECT_EQ(warnings, std::vector<std::string>{"Ads Data References not set in the Inspector!"});
    control._adsData = std::make_shared<game::AdsDataSO>();
    control._rewardedEnabled = true;
    control.OnValidate();
    EXPECT_FALSE(control._adsData->controlBanner);
    EXPECT_TRUE(control._adsData->controlRewarded);
    platform::Log::SetCapture(nullptr);
}

}  // namespace
