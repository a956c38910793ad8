/*
 * Loads, shows and replaces four kinds of ad (banner, interstitial, app open, rewarded) and tells
 * the game when it may go on. Answers from the ad network may come on another thread, so each
 * callback is wrapped by OnMain, which moves the work to the main loop and drops it when the
 * manager is gone. The full-screen kinds share isAdShowing and showPending, which keep a second
 * one from starting over the first. Each of them is used once: its closed or failed event clears
 * the flags and requests the next. Init has to run first, since the first loads start from its
 * answer.
 */
#include "game/ads/AdmobAdsManager.h"

#include <atomic>

#include "game/ads/AdsDataSO.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace game {

namespace Log = platform::Log;
using platform::ads::AdError;
using platform::ads::AdKind;
using platform::ads::AdValue;

namespace {
// Counts wrapped callbacks that ran on a thread other than the one that built the manager. Atomic,
// because such an increment by definition happens off that thread.
std::atomic<long long> offMainLoop{0};

std::string ErrorText(const std::optional<AdError>& e) {
    return e ? e->ToString() : std::string();
}
std::string Paid(const char* what, const AdValue& v) {
    return std::string(what) + " paid " + std::to_string(v.value) + " " + v.currencyCode + ".";
}
}  // namespace

// Callbacks hold the relay and not the manager, so they can outlive it. The constructing thread is
// recorded as the main one, which means a manager has to be built on the main loop's thread for
// OffMainLoopRuns to count rightly.
AdmobAdsManager::AdmobAdsManager() : relay_(std::make_shared<Relay>()) {
    relay_->owner.Reset(this);
    relay_->mainThread = std::this_thread::get_id();
}

// A copy gets a relay of its own; sharing the old one would send the copy's ad events to the
// manager it was copied from. Beyond the base, only adsData is taken over: loaded ads and the
// showing and pending flags stay with the source.
AdmobAdsManager::AdmobAdsManager(const AdmobAdsManager& o)
    : ComponentT(o), adsData(o.adsData), relay_(std::make_shared<Relay>()) {
    relay_->owner.Reset(this);
    relay_->mainThread = std::this_thread::get_id();
}

void AdmobAdsManager::OnDestroy() {
    DestroyBanner();
    // The casts bring three different ad classes to one pointer type, which the braced list needs
    // to deduce its element type.
    for (auto* ad : {static_cast<platform::ads::FullScreenAd*>(_interstitialAd.get()),
                     static_cast<platform::ads::FullScreenAd*>(appOpenAd.get()),
                     static_cast<platform::ads::FullScreenAd*>(_rewardedAd.get())})
        if (ad) ad->Destroy();
}

long long AdmobAdsManager::OffMainLoopRuns() {
    return offMainLoop.load();
}

// Turns work on the manager into a callback the network can call from its own thread.
// type_identity_t keeps the parameter out of deduction, so a lambda converts to std::function and
// the argument types are named at the call, as in OnMain<AdError>(...).
template <class... Args>
std::function<void(Args...)> AdmobAdsManager::OnMain(
    std::type_identity_t<std::function<void(AdmobAdsManager&, Args...)>> work) const {
    // Shared, never copied or changed after this: the worker only moves reference counts.
    auto shared = std::make_shared<const std::function<void(AdmobAdsManager&, Args...)>>(std::move(work));
    auto relay = relay_;
    // Looked up once, while wrapping, and not on the calling thread. With no network at this point
    // the callback does nothing at all.
    platform::ads::AdNetwork* network = platform::ads::AdNetwork::Find();
    return [relay, network, shared](Args... args) {
        if (!network) return;
        // The arguments are copied into the posted work, because the callback returns before that
        // work runs.
        network->PostToMainLoop([relay, shared, args...] {
            if (std::this_thread::get_id() != relay->mainThread) ++offMainLoop;
            // The owner is asked for when the work runs, not when it is posted, so a manager that
            // went away in between is noticed and the event is dropped.
            if (AdmobAdsManager* self = relay->owner.get()) (*shared)(*self, args...);
        });
    };
}

// Lets handlers without arguments be passed as plain lambdas. The explicit <> picks the template
// above; without it this overload would call itself.
std::function<void()> AdmobAdsManager::OnMain(std::function<void(AdmobAdsManager&)> work) const {
    return OnMain<>(std::move(work));
}

bool AdmobAdsManager::Enabled(AdKind kind) const {
    // Missing data counts as ads switched off, and the general switch overrides the one of each
    // kind. The load methods rely on this check before they read an ad id from adsData.
    if (!adsData || !adsData->AdsEnabled()) return false;
    switch (kind) {
        case AdKind::Banner:
            return adsData->BannerEnabled();
        case AdKind::Interstitial:
            return adsData->InterstitialEnabled();
        case AdKind::Rewarded:
            return adsData->RewardedEnabled();
        case AdKind::AppOpen:
            return adsData->OpenedEnabled();
    }
    return false;
}

// Writes the event to the trace first and then raises onAdEvent. The error text goes to the trace
// alone, and its field is left out when there is none.
void AdmobAdsManager::Trace(AdKind kind, const char* event, const std::string& error) const {
    nlohmann::json fields = {{"kind", platform::ads::KindName(kind)}, {"ad_event", event}};
    if (!error.empty()) fields["error"] = error;
    platform::Trace::Current().Emit("ad", std::move(fields));
    onAdEvent.Raise(kind, event);
}

// The event is recorded even when the continuation is empty, so the trace shows that the flow went
// on either way.
void AdmobAdsManager::RunContinuation(AdKind kind, const Continuation& c) const {
    Trace(kind, "continuation");
    if (c) c();
}

// --- Start-up ----------------------------------------------------------------------------------

void AdmobAdsManager::Init() {
    // Nothing is requested until the network reports that it is initialised. The interstitial and
    // rewarded ads are then loaded and kept, while the app open ad may also show itself as soon as
    // it arrives. A kind that is switched off returns from its own load method without a request.
    platform::ads::MobileAds::Initialize(OnMain<platform::ads::InitializationStatus>(
        [](AdmobAdsManager& self, platform::ads::InitializationStatus) {
            self.LoadInterstitialAd();
            self.LoadRewardedAd();
            self.LoadAndShowOpenAds();
        }));
}

// --- Banner ------------------------------------------------------------------------------------

void AdmobAdsManager::LoadAndShowBanner() {
    // Comes before the check, so a call made after banners were switched off still takes the old
    // banner down.
    DestroyBanner();
    if (!Enabled(AdKind::Banner)) return;
    auto banner = std::make_shared<platform::ads::BannerView>(
        adsData->BannerID(), platform::ads::AdSize::Banner(), platform::ads::AdPosition::Bottom);
    // The banner stores these callbacks; a shared pointer to itself inside them would form a cycle
    // and it would never be freed.
    std::weak_ptr<platform::ads::BannerView> weak = banner;
    banner->OnBannerAdLoaded(OnMain([weak](AdmobAdsManager& self) {
        auto b = weak.lock();
        if (!b || b != self._bannerView) return;  // replaced before it loaded
        self.Trace(AdKind::Banner, "loaded");
        b->Show();
    }));
    banner->OnBannerAdLoadFailed(OnMain<AdError>([weak](AdmobAdsManager& self, AdError e) {
        auto b = weak.lock();
        if (!b || b != self._bannerView) return;
        self.Trace(AdKind::Banner, "load_failed", e.ToString());
    }));
    // Set before the load starts, because both callbacks ignore a banner that is not the current
    // one.
    _bannerView = banner;
    Trace(AdKind::Banner, "requested");
    banner->LoadAd(platform::ads::AdRequest{});
}

void AdmobAdsManager::DestroyBanner() {
    if (!_bannerView) return;
    _bannerView->Destroy();
    _bannerView.reset();
}

// --- Interstitial ------------------------------------------------------------------------------

void AdmobAdsManager::LoadInterstitialAd() {
    // The old ad goes at once, even if the kind is now switched off. Until the answer arrives the
    // slot is empty, and ShowInterstitialAd passes straight to its continuation.
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    if (!Enabled(AdKind::Interstitial)) return;
    Trace(AdKind::Interstitial, "requested");
    platform::ads::InterstitialAd::Load(
        adsData->InterstitialID(), platform::ads::AdRequest{},
        OnMain<std::shared_ptr<platform::ads::InterstitialAd>, std::optional<AdError>>(
            [](AdmobAdsManager& self, std::shared_ptr<platform::ads::InterstitialAd> ad,
               std::optional<AdError> error) {
                // The slot is left empty on failure, so a caller of ShowInterstitialAd goes on
                // without an ad instead of waiting for one.
                if (error || !ad) {
                    Log::Error("interstitial ad failed to load an ad with error : " + ErrorText(error));
                    self.Trace(AdKind::Interstitial, "load_failed", ErrorText(error));
                    return;
                }
                Log::Debug("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
                self._interstitialAd = ad;
                self.Trace(AdKind::Interstitial, "loaded");
            }));
}

// Covers the gap between calling Show and the opened event, in which isAdShowing is still false
// and a second request would otherwise get through.
void AdmobAdsManager::MarkPending() {
    showPending = true;
    pendingSince_ = platform::Time::realtimeSinceStartup();
}

bool AdmobAdsManager::FullScreenBusy() const {
    // The network answers a show within a frame or two; a request it never answered (an ad
    // destroyed on its way) must not hold the keys and the idle clock for good.
    constexpr double kPendingAtMost = 1.0;
    // With a show requested at 12.0 s and no answer, this is true at 12.9 and false from 13.0 on.
    // Once the opened event has come, isAdShowing alone decides and there is no time limit.
    return isAdShowing ||
           (showPending && platform::Time::realtimeSinceStartup() - pendingSince_ < kPendingAtMost);
}

bool AdmobAdsManager::RewardedReady() const {
    return _rewardedAd && _rewardedAd->CanShowAd() && !FullScreenBusy();
}

// The action has three fates: dropped while another full-screen ad is busy, run after the ad has
// closed or failed to open, or run at once when no ad is ready. A caller must therefore not count
// on it after a busy answer.
void AdmobAdsManager::ShowInterstitialAd(Continuation action) {
    if (FullScreenBusy()) {
        // Another ad is up or on its way; whatever asked for this one (a second press of a
        // button, the idle clock) waits for nothing: the ad that is up runs its own course.
        Trace(AdKind::Interstitial, "busy");
        return;
    }
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        // The handlers are attached here and not on loading, because the action they have to run
        // is known only now. They must be in place before Show, or an early event would find
        // nobody.
        Inter_RegisterEventHandlers(*_interstitialAd, std::move(action));
        MarkPending();
        _interstitialAd->Show();
    } else {
        RunContinuation(AdKind::Interstitial, action);
    }
}

// The four events every full-screen kind handles alike: paid, impression, click, opened.
void AdmobAdsManager::RegisterCommon(platform::ads::FullScreenAd& ad, AdKind kind, const char* name) {
    // An owned copy, since the handlers run long after this call has returned.
    std::string what = name;
    ad.OnAdPaid(OnMain<AdValue>([what, kind](AdmobAdsManager& self, AdValue v) {
        Log::Debug(Paid(what.c_str(), v));
        self.Trace(kind, "paid");
    }));
    ad.OnAdImpressionRecorded(OnMain([what, kind](AdmobAdsManager& self) {
        Log::Debug(what + " recorded an impression.");
        self.Trace(kind, "impression");
    }));
    ad.OnAdClicked(OnMain([what, kind](AdmobAdsManager& self) {
        Log::Debug(what + " was clicked.");
        self.Trace(kind, "clicked");
    }));
    ad.OnAdFullScreenContentOpened(OnMain([what, kind](AdmobAdsManager& self) {
        // The pending state hands over to the showing state in one step of the main loop, so
        // FullScreenBusy has no gap between them.
        self.isAdShowing = true;
        self.showPending = false;
        Log::Debug(what + " full screen content opened.");
        self.Trace(kind, "opened");
    }));
}

void AdmobAdsManager::Inter_RegisterEventHandlers(platform::ads::InterstitialAd& ad, Continuation action) {
    // One continuation for both endings: a show that opened finishes with closed, one that did not
    // with failed, and either has to let the game go on.
    auto shared = std::make_shared<Continuation>(std::move(action));
    RegisterCommon(ad, AdKind::Interstitial, "Interstitial ad");
    ad.OnAdFullScreenContentClosed(OnMain([shared](AdmobAdsManager& self) {
        // Cleared ahead of the continuation, which would otherwise find the manager busy with an
        // ad that is already gone.
        self.isAdShowing = false;
        Log::Debug("Interstitial ad full screen content closed.");
        self.Trace(AdKind::Interstitial, "closed");
        // This destroys the ad whose event is being handled. The continuation survives because the
        // running work holds its own reference to it.
        self.LoadInterstitialAd();
        self.RunContinuation(AdKind::Interstitial, *shared);
    }));
    ad.OnAdFullScreenContentFailed(OnMain<AdError>([shared](AdmobAdsManager& self, AdError e) {
        self.isAdShowing = false;
        // No opened event came to clear this, so a failed show has to; otherwise the manager would
        // stay busy until the one-second limit.
        self.showPending = false;
        Log::Error("Interstitial ad failed to open full screen content with error : " + e.ToString());
        self.Trace(AdKind::Interstitial, "show_failed", e.ToString());
        self.LoadInterstitialAd();
        self.RunContinuation(AdKind::Interstitial, *shared);
    }));
}

// --- App open ----------------------------------------------------------------------------------

void AdmobAdsManager::LoadAppOpenAd() {
    LoadOpen(false);
}
void AdmobAdsManager::LoadAndShowOpenAds() {
    LoadOpen(true);
}

// Both entry points meet here and differ only in showAfter, which travels with the request and is
// looked at when the ad arrives.
void AdmobAdsManager::LoadOpen(bool showAfter) {
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    if (!Enabled(AdKind::AppOpen)) return;
    Log::Debug("Loading the app open ad.");
    Trace(AdKind::AppOpen, "requested");
    platform::ads::AppOpenAd::Load(
        adsData->OpenAppID(), platform::ads::AdRequest{},
        OnMain<std::shared_ptr<platform::ads::AppOpenAd>, std::optional<AdError>>(
            [showAfter](AdmobAdsManager& self, std::shared_ptr<platform::ads::AppOpenAd> ad,
                        std::optional<AdError> error) {
                if (error || !ad) {
                    Log::Error("app open ad failed to load an ad with error : " + ErrorText(error));
                    self.Trace(AdKind::AppOpen, "load_failed", ErrorText(error));
                    return;
                }
                Log::Debug("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
                self.appOpenAd = ad;
                self.Trace(AdKind::AppOpen, "loaded");
                // Unlike the interstitial, this kind has no continuation to wait for, so its
                // handlers are attached on loading and ShowAppOpenAd needs only to call Show.
                self.Open_RegisterEventHandlers(*ad);
                if (!showAfter) return;
                // Judged when the ad arrives, as loading can take long enough for the player to
                // have moved on. An unset appOpenAllowed counts as permission. The "held" record
                // is emitted directly because it carries a reason; it does not raise onAdEvent.
                if (self.FullScreenBusy() || (self.appOpenAllowed && !self.appOpenAllowed())) {
                    // Past the title already (or another ad is up): an ad now would land on
                    // the player's run. It stays held.
                    platform::Trace::Current().Emit(
                        "ad", {{"kind", "app_open"},
                               {"ad_event", "held"},
                               {"reason", self.FullScreenBusy() ? "busy" : "not on the title"}});
                    return;
                }
                self.MarkPending();
                ad->Show();
            }));
}

void AdmobAdsManager::ShowAppOpenAd() {
    // A request that cannot be met is dropped silently, as there is no caller waiting for an
    // answer.
    if (FullScreenBusy() || !appOpenAd || !appOpenAd->CanShowAd()) return;
    MarkPending();
    appOpenAd->Show();
}

void AdmobAdsManager::Open_RegisterEventHandlers(platform::ads::AppOpenAd& ad) {
    RegisterCommon(ad, AdKind::AppOpen, "App open ad");
    ad.OnAdFullScreenContentClosed(OnMain([](AdmobAdsManager& self) {
        self.isAdShowing = false;
        self.Trace(AdKind::AppOpen, "closed");
        // Loads without showing. LoadAndShowOpenAds here would open a new ad each time the player
        // closed one.
        self.LoadAppOpenAd();
    }));
    ad.OnAdFullScreenContentFailed(OnMain<AdError>([](AdmobAdsManager& self, AdError e) {
        self.isAdShowing = false;
        self.showPending = false;
        Log::Error("App open ad failed to open full screen content with error : " + e.ToString());
        self.Trace(AdKind::AppOpen, "show_failed", e.ToString());
        self.LoadAppOpenAd();
    }));
}

// --- Rewarded ----------------------------------------------------------------------------------

void AdmobAdsManager::LoadRewardedAd() {
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    if (!Enabled(AdKind::Rewarded)) return;
    Log::Debug("Loading the rewarded ad.");
    Trace(AdKind::Rewarded, "requested");
    platform::ads::RewardedAd::Load(
        adsData->RewardedID(), platform::ads::AdRequest{},
        OnMain<std::shared_ptr<platform::ads::RewardedAd>, std::optional<AdError>>(
            [](AdmobAdsManager& self, std::shared_ptr<platform::ads::RewardedAd> ad,
               std::optional<AdError> error) {
                if (error || !ad) {
                    Log::Error("Rewarded ad failed to load an ad with error : " + ErrorText(error));
                    self.Trace(AdKind::Rewarded, "load_failed", ErrorText(error));
                    return;
                }
                Log::Debug("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
                // Stored without handlers; ShowRewardedAd attaches them just before the show.
                self._rewardedAd = ad;
                self.Trace(AdKind::Rewarded, "loaded");
            }));
}

// Here `done` is tied to the reward and not to the end of the ad: a player who closes it without
// earning the reward, or an ad that fails to open, leaves it unrun. The interstitial's
// continuation runs in both of those cases.
void AdmobAdsManager::ShowRewardedAd(Continuation done) {
    if (!RewardedReady()) return;  // nothing ready: `done` never runs
    Reward_RegisterEventHandlers(*_rewardedAd);
    MarkPending();
    auto shared = std::make_shared<Continuation>(std::move(done));
    _rewardedAd->Show(OnMain<platform::ads::Reward>([shared](AdmobAdsManager& self, platform::ads::Reward) {
        // The continuation follows half a second after the reward, not after the closed event: a
        // reward at 40.0 s runs it at about 40.5 s, whether or not the ad is still up.
        self.Trace(AdKind::Rewarded, "reward_earned");
        // Real time: the reward counts even while the game is paused (time scale 0).
        self.StartSequence(platform::Sequence().WaitRealtime(0.5f).Do(
            [&self, shared] { self.RunContinuation(AdKind::Rewarded, *shared); }));
    }));
}

void AdmobAdsManager::Reward_RegisterEventHandlers(platform::ads::RewardedAd& ad) {
    RegisterCommon(ad, AdKind::Rewarded, "Rewarded ad");
    ad.OnAdFullScreenContentClosed(OnMain([](AdmobAdsManager& self) {
        self.isAdShowing = false;
        self.Trace(AdKind::Rewarded, "closed");
        // Replacing the ad does not disturb a reward still in its half-second wait, since that
        // sequence holds the continuation itself and nothing of the ad.
        self.LoadRewardedAd();
        Log::Debug("Rewarded ad full screen content closed.");
    }));
    ad.OnAdFullScreenContentFailed(OnMain<AdError>([](AdmobAdsManager& self, AdError e) {
        self.isAdShowing = false;
        // As with the other kinds, a show that never opened has to give up its pending mark here,
        // so that the next request is not turned away as busy.
        self.showPending = false;
        self.Trace(AdKind::Rewarded, "show_failed", e.ToString());
        self.LoadRewardedAd();
        Log::Error("Rewarded ad failed to open full screen content with error : " + e.ToString());
    }));
}

}  // namespace game
