#pragma once
// The only code that talks to the ads SDK: starts it, loads and shows the banner, the
// interstitial, the app-open and the rewarded ad, keeps at most one loaded ad of each
// full-screen kind, reloads a full-screen ad after every close and every failure to show, logs
// every SDK event with a fixed message (the information lines at debug level: a player need not
// see them; the trace keeps them), and runs the continuations it is handed: after an
// interstitial, and 0.5 s of real time after an earned reward.
//
// The SDK calls back on its worker thread. Every callback here only posts its work to the main
// loop (AdNetwork::PostToMainLoop); the work then runs in the next frame's first step and is
// the only code that touches the fields below.

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/ads/Ads.h"
#include "platform/core/Event.h"
#include "platform/core/Host.h"

namespace game {

class AdsDataSO;

class AdmobAdsManager : public platform::ComponentT<AdmobAdsManager> {
public:
    using Continuation = std::function<void()>;

    // --- Settings (scene) ---
    std::shared_ptr<AdsDataSO> adsData;

    // --- State ---
    std::shared_ptr<platform::ads::BannerView> _bannerView;
    // A full-screen ad is up: from its "opened" event until "closed" or "failed".
    bool isAdShowing = false;
    // A full-screen show was asked for and has not opened or failed yet.
    bool showPending = false;
    // Whether the first app-open ad may show now (the loading or title screen is up); without
    // it, always. An app-open ad that loads when it may not show is held, not shown.
    std::function<bool()> appOpenAllowed;
    std::shared_ptr<platform::ads::InterstitialAd> _interstitialAd;
    std::shared_ptr<platform::ads::AppOpenAd> appOpenAd;
    std::shared_ptr<platform::ads::RewardedAd> _rewardedAd;

    AdmobAdsManager();
    AdmobAdsManager(const AdmobAdsManager& o);
    void OnDestroy() override;

    // --- Operations ---
    void Init();
    void LoadAndShowBanner();
    void DestroyBanner();
    void LoadInterstitialAd();
    void ShowInterstitialAd(Continuation action);
    void LoadAppOpenAd();
    void LoadAndShowOpenAds();
    void ShowAppOpenAd();
    void LoadRewardedAd();
    void ShowRewardedAd(Continuation done);

    // Whether this kind is switched on in the configuration (ads on, and the kind on).
    bool Enabled(platform::ads::AdKind kind) const;
    // A full-screen ad is up or on its way: no other may be asked for.
    bool FullScreenBusy() const;
    // A rewarded ad is loaded and may be shown now.
    bool RewardedReady() const;
    // Handler runs seen off the main loop (should stay 0; tests read it).
    static long long OffMainLoopRuns();
    // Every step an advert takes as the game sees it (kind, event: "loaded", "opened",
    // "closed", "reward_earned", "show_failed", ...), on the main loop: a replay records them.
    static inline platform::Event<platform::ads::AdKind, const std::string&> onAdEvent;

private:
    // A handle the SDK's callbacks hold: plain data, safe to copy on the worker thread.
    struct Relay {
        platform::Ref<AdmobAdsManager> owner;  // read on the main loop only
        std::thread::id mainThread;
    };
    // Wraps `work` into a callback that the SDK may call on any thread: the work runs on the
    // main loop, and only while this adapter lives.
    template <class... Args>
    std::function<void(Args...)> OnMain(
        std::type_identity_t<std::function<void(AdmobAdsManager&, Args...)>> work) const;
    std::function<void()> OnMain(std::function<void(AdmobAdsManager&)> work) const;

    void Inter_RegisterEventHandlers(platform::ads::InterstitialAd& ad, Continuation action);
    void Open_RegisterEventHandlers(platform::ads::AppOpenAd& ad);
    void Reward_RegisterEventHandlers(platform::ads::RewardedAd& ad);
    void LoadOpen(bool showAfter);
    void Trace(platform::ads::AdKind kind, const char* event, const std::string& error = {}) const;
    void RegisterCommon(platform::ads::FullScreenAd& ad, platform::ads::AdKind kind, const char* name);
    void RunContinuation(platform::ads::AdKind kind, const Continuation& c) const;

    void MarkPending();

    std::shared_ptr<Relay> relay_;
    double pendingSince_ = 0;  // real time of the last show request
};

}  // namespace game
