/*
 * Writes three authoring switches into the configuration's `control` fields, leaving its `_enable`
 * flags as they are; without a configuration it only warns.
 */
#include "game/ads/AdsControlSO.h"

#include "game/ads/AdsDataSO.h"
#include "platform/core/Log.h"

namespace game {

void AdsControlSO::OnValidate() {
    if (!_adsData) {
        platform::Log::Warning("Ads Data References not set in the Inspector!");
        return;
    }
    _adsData->controlBanner = _bannerEnabled;
    _adsData->controlInterstitial = _interstitialEnabled;
    _adsData->controlRewarded = _rewardedEnabled;
}

}  // namespace game
