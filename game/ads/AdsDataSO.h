#pragma once
// The ads configuration asset: how often ads may come, which kinds are on, and the ad unit
// identifiers (the network's format: its prefix, a 16-digit publisher number, a slash and a
// 10-digit unit number). The scene makes one; an "ads.json" beside the preference file may
// override its values (ApplyJson).

#include <nlohmann/json.hpp>
#include <string>

namespace game {

enum class AdsType { Admob = 0 };

class AdsDataSO {
public:
    // --- Read-only properties ---
    int InterstitialAdInterval() const { return _interstitialAdInterval; }
    float MinDelayBetweenInterstitial() const { return _minDelayBetweenInterstitial; }
    float RewardedAdFrequency() const { return _rewardedAdFrequency; }
    float MinDelayBetweenRewarded() const { return _minDelayBetweenRewarded; }
    bool HasGDPR() const { return _GDPR; }
    void EnableGDPR(bool on) { _GDPR = on; }
    AdsType GetAdsType() const { return _adsType; }
    bool AdsEnabled() const { return _enableAds; }
    bool BannerEnabled() const { return _enableBanner; }
    bool InterstitialEnabled() const { return _enableInterstitial; }
    bool OpenedEnabled() const { return _enableOpened; }
    bool RewardedEnabled() const { return _enableRewarded; }
    const std::string& BannerID() const { return AndroidIdBanner; }
    const std::string& InterstitialID() const { return AndroidIdInterstitial; }
    const std::string& RewardedID() const { return AndroidIdReward; }
    const std::string& InterstitialRewardedID() const { return AndroidIdRewardInterstitial; }
    const std::string& OpenAppID() const { return AndroidIdOpenApp; }
    const std::string& NativeAdsID() const { return AndroidIdNative; }

    // Overrides the fields named in `j` (keys are the field names). Unknown keys, and values
    // of the wrong type or out of range, are refused as a whole: `error` says which, and
    // nothing changes.
    bool ApplyJson(const nlohmann::json& j, std::string& error);
    nlohmann::json ToJson() const;

    // --- Fields (scene values; the ones without a property are part of the asset only) ---
    int _interstitialAdInterval = 0;
    float _minDelayBetweenInterstitial = 20;
    float _rewardedAdFrequency = 0.5f;
    float _minDelayBetweenRewarded = 20;
    bool _GDPR = true;
    AdsType _adsType = AdsType::Admob;
    bool _enableAds = true;
    bool _enableBanner = true;
    bool _enableInterstitial = true;
    bool _enableOpened = true;
    bool _enableRewarded = true;
    bool controlBanner = true;
    bool controlInterstitial = true;
    bool controlRewarded = true;
    // The simulated network's made-up test units, one per kind and platform.
    std::string AndroidIdBanner = "sim-app-pub-0000000000000000/1000000001";
    std::string AndroidIdInterstitial = "sim-app-pub-0000000000000000/1000000002";
    std::string AndroidIdReward = "sim-app-pub-0000000000000000/1000000003";
    std::string AndroidIdRewardInterstitial = "sim-app-pub-0000000000000000/1000000004";
    std::string AndroidIdOpenApp = "sim-app-pub-0000000000000000/1000000005";
    std::string AndroidIdNative = "sim-app-pub-0000000000000000/1000000005";
    std::string IOSIdBanner = "sim-app-pub-0000000000000000/2000000001";
    std::string IOSIdInterstitial = "sim-app-pub-0000000000000000/2000000002";
    std::string IOSIdReward = "sim-app-pub-0000000000000000/2000000003";
    std::string IOSIdRewardInterstitial = "sim-app-pub-0000000000000000/2000000004";
    std::string IOSIdOpenApp = "sim-app-pub-0000000000000000/2000000005";
    std::string IOSIdNative = "sim-app-pub-0000000000000000/1000000005";
};

}  // namespace game
