#pragma once
// An authoring aid: copies three switches into the ads configuration when validated.

#include <memory>

namespace game {

class AdsDataSO;

class AdsControlSO {
public:
    std::shared_ptr<AdsDataSO> _adsData;
    bool _bannerEnabled = false;
    bool _interstitialEnabled = false;
    bool _rewardedEnabled = false;

    // Run whenever the settings are validated at authoring time.
    void OnValidate();
};

}  // namespace game
