#pragma once
// The game's one entry point to advertising. Lives once per process (it survives reloads):
// requests the banner twice per scene load, 1 s apart; shows an interstitial after more than
// 25 s of game time without any input (a touch, a key, a pad button, a wheel turn, a drag); passes the GUI
// manager's interstitial and rewarded requests to the adapter; starts the adapter before its first frame.
//
// The cool-down clock ticks once per second of real time. After each full-screen ad it clears
// both flags and counts them back in: an interstitial is shown only while `CanShowInter` is
// set (otherwise its continuation runs at once); a rewarded ad is never held back, the player
// asked for it.

#include <functional>
#include <memory>

#include "game/ads/AdmobAdsManager.h"
#include "game/flow/Singleton.h"
#include "platform/core/Event.h"

namespace game {

class AdsDataSO;

class AdsManager : public platform::ComponentT<AdsManager, Singleton<AdsManager>> {
public:
    static constexpr float IDLE_INTERSTITIAL = 25;  // seconds of game time without a touch
    static constexpr float DUCKED_GAIN = 0.2f;      // game audio under a full-screen ad

    // --- Settings (scene) ---
    std::shared_ptr<AdsDataSO> adsData;
    platform::Ref<AdmobAdsManager> admobAds;
    bool CanShowInter = true;
    bool CanShowReward = true;
    // False while the player is in a run (or its continue offer): the idle clock stands at 0
    // there, so that the game-over screen starts it afresh. Unset: it always counts.
    std::function<bool()> idleCounts;

    static AdsManager* instance() { return Instance(); }

    // --- Hooks ---
    void Awake() override { Singleton<AdsManager>::Awake(); }
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnMessage(std::string_view name) override;
    void Remap(platform::ReferenceMap& map) override { map(admobAds); }

    // --- Operations ---
    void ShowInterstitialAd(AdmobAdsManager::Continuation action);
    void ShowRewardedAd(AdmobAdsManager::Continuation done);
    void ShowAppOpenAd();
    void DestroyBanner() {}
    void LoadAndShowBanner();

    // The continue offer shows its watch button only when rewarded ads are on.
    bool RewardedOffered() const;
    // A rewarded ad is loaded and nothing else is up: a watch button would show one now.
    bool RewardedReady() const { return RewardedOffered() && admobAds->RewardedReady(); }
    bool isAdShowing() const { return admobAds && admobAds->isAdShowing; }
    bool FullScreenBusy() const { return admobAds && admobAds->FullScreenBusy(); }

    // --- State, read by the state dump ---
    float idleTime() const { return idle_; }
    float interCounter() const { return interCounter_; }
    float rewardCounter() const { return rewardCounter_; }

private:
    void OnSceneLoaded();
    void IdleStep();
    void CoolDownTick();
    void StartCoolDown();

    // Any input of this frame: a touch, a key, a pad button, a wheel turn or a drag.
    static bool AnyInput(platform::Vec2& lastHeldAt);

    float idle_ = 0;                     // game time since the last input
    platform::Vec2 lastHeldAt_{-1, -1};  // where a held pointer was in the last frame
    float interCounter_ = 0, rewardCounter_ = 0;
    bool wasShowing_ = false;
    bool ducked_ = false;
    platform::SequenceId coolDown_ = 0;
    platform::Event<int>::Token loadedToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace game
