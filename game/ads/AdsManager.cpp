#include "game/ads/AdsManager.h"

#include "game/ads/AdsDataSO.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace game {

// A copy arriving with a reloaded scene removes itself, so only the registered one listens.
void AdsManager::OnEnable() {
    if (Instance() != this || subscribed_) return;
    loadedToken_ = gameObject().scene().sceneLoaded.Subscribe([this](int) { OnSceneLoaded(); });
    subscribed_ = true;
}

void AdsManager::OnDisable() {
    if (!subscribed_) return;
    gameObject().scene().sceneLoaded.Unsubscribe(loadedToken_);
    subscribed_ = false;
}

void AdsManager::OnSceneLoaded() {
    if (admobAds) admobAds->LoadAndShowBanner();
    // The second request replaces the first banner, loaded or not.
    Invoke("LoadAndShowBanner", 1.0f);
}

void AdsManager::OnMessage(std::string_view name) {
    if (name == "LoadAndShowBanner") LoadAndShowBanner();
}

void AdsManager::Start() {
    StartSequence(platform::Sequence().Do([this] { IdleStep(); }).WaitFrame().Loop());
    interCounter_ = adsData ? adsData->MinDelayBetweenInterstitial() : 0;
    rewardCounter_ = adsData ? adsData->MinDelayBetweenRewarded() : 0;
    StartCoolDown();
    if (admobAds) admobAds->Init();
}

void AdsManager::IdleStep() {
    bool showing = isAdShowing();
    if (showing != ducked_) {
        // The game's sound steps back while a full-screen ad is up.
        if (auto* audio = platform::AudioEngine::Find())
            audio->mixer().SetOutputGain(showing ? DUCKED_GAIN : 1.0f);
        ducked_ = showing;
    }
    if (wasShowing_ && !showing) {
        // A full-screen ad has just gone: the cool-down counts from here.
        CanShowInter = false;
        CanShowReward = false;
        interCounter_ = adsData ? adsData->MinDelayBetweenInterstitial() : 0;
        rewardCounter_ = adsData ? adsData->MinDelayBetweenRewarded() : 0;
        StartCoolDown();
    }
    wasShowing_ = showing;
    bool input = AnyInput(lastHeldAt_);
    if (FullScreenBusy() || (idleCounts && !idleCounts())) {
        // The player is looking at the ad, or at the run: a run without a touch for 25 s is
        // played, not idle, and an ad as it ends would land under the game-over screen's buttons.
        idle_ = 0;
        return;
    }
    idle_ += platform::Time::deltaTime();  // game time: stands still while paused
    if (idle_ > IDLE_INTERSTITIAL) {
        if (admobAds && CanShowInter) admobAds->ShowInterstitialAd([] {});
        idle_ = 0;
    }
    if (input) idle_ = 0;
}

bool AdsManager::AnyInput(platform::Vec2& lastHeldAt) {
    const platform::PointerState& p = platform::Input::state();
    bool dragged = p.held && lastHeldAt.x >= 0 && p.position != lastHeldAt;
    lastHeldAt = p.held ? p.position : platform::Vec2{-1, -1};
    return p.pressed || !p.keysDown.empty() || !p.padDown.empty() || p.wheel != 0 || dragged;
}

void AdsManager::StartCoolDown() {
    if (coolDown_) StopSequence(coolDown_);
    coolDown_ = StartSequence(platform::Sequence().WaitRealtime(1.0f).Do([this] { CoolDownTick(); }).Loop());
}

void AdsManager::CoolDownTick() {
    auto tick = [](float& counter, bool& flag, float setting) {
        if (flag) return;
        counter -= 1;
        if (counter <= 0) {
            flag = true;
            counter = setting;
        }
    };
    tick(interCounter_, CanShowInter, adsData ? adsData->MinDelayBetweenInterstitial() : 0);
    tick(rewardCounter_, CanShowReward, adsData ? adsData->MinDelayBetweenRewarded() : 0);
}

void AdsManager::ShowInterstitialAd(AdmobAdsManager::Continuation action) {
    if (!admobAds) {
        if (action) action();
        return;
    }
    if (!CanShowInter || !admobAds->Enabled(platform::ads::AdKind::Interstitial)) {
        // Too soon after the last ad, or switched off: the retry goes on without one.
        platform::Trace::Current().Emit("ad", {{"kind", "interstitial"},
                                               {"ad_event", "continuation"},
                                               {"reason", CanShowInter ? "disabled" : "cooldown"}});
        if (action) action();
        return;
    }
    admobAds->ShowInterstitialAd(std::move(action));
}

void AdsManager::ShowRewardedAd(AdmobAdsManager::Continuation done) {
    if (admobAds && admobAds->Enabled(platform::ads::AdKind::Rewarded))
        admobAds->ShowRewardedAd(std::move(done));
}

void AdsManager::ShowAppOpenAd() {
    if (admobAds) admobAds->LoadAndShowOpenAds();
}

void AdsManager::LoadAndShowBanner() {
    if (admobAds) admobAds->LoadAndShowBanner();
}

bool AdsManager::RewardedOffered() const {
    return admobAds && admobAds->Enabled(platform::ads::AdKind::Rewarded);
}

}  // namespace game
