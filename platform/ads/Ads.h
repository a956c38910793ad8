#pragma once
// The mobile ads SDK as the game sees it: initialisation with a completion report; banner,
// interstitial, rewarded and app-open ads that load with a request and report the ad or an
// error, answer "can show", show and are destroyed; six events per full-screen ad (paid,
// impression, click, opened, closed, failed), the reward callback and the banner's loaded
// event. Behind it is the simulated network of AdNetwork.
//
// Threads. Like a real SDK's, every callback and event below runs on the network's worker
// thread, never on the frame loop: a caller that touches game state must hand the work to the
// main loop itself (AdNetwork::PostToMainLoop). Registering handlers and calling the
// operations is for the frame loop; each ad guards its handlers with its own mutex.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::ads {

class AdNetwork;

enum class AdKind { Banner, Interstitial, Rewarded, AppOpen };
const char* KindName(AdKind kind);  // "banner", "interstitial", "rewarded", "app_open"

struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const;
};

struct AdRequest {};

struct AdValue {
    int64_t value = 0;  // micros of the currency
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct ResponseInfo {
    std::string adapter;
    std::string responseId;
    std::string ToString() const;
};

struct InitializationStatus {
    bool ready = true;
};

enum class AdPosition { Bottom };

struct AdSize {
    int width = 320, height = 50;  // the standard banner, in density-independent pixels
    static AdSize Banner() { return {}; }
};

namespace detail {
struct AdCore;
}

// What the full-screen kinds share: the six events, can-show, destroy, the response.
class FullScreenAd {
public:
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    void OnAdPaid(std::function<void(AdValue)> handler);
    void OnAdImpressionRecorded(std::function<void()> handler);
    void OnAdClicked(std::function<void()> handler);
    void OnAdFullScreenContentOpened(std::function<void()> handler);
    void OnAdFullScreenContentClosed(std::function<void()> handler);
    void OnAdFullScreenContentFailed(std::function<void(AdError)> handler);

    // Loaded, not yet shown, not destroyed.
    bool CanShowAd() const;
    // No further events; a showing ad is taken off the screen without a closed event.
    void Destroy();
    ResponseInfo GetResponseInfo() const;
    AdKind kind() const;

    // Made by the network when a load succeeds.
    explicit FullScreenAd(std::shared_ptr<detail::AdCore> core) : core_(std::move(core)) {}

protected:
    void ShowCore(std::function<void(Reward)> onReward);
    std::shared_ptr<detail::AdCore> core_;
    friend class AdNetwork;
};

class InterstitialAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    // Either argument may be empty; a real network sometimes gives neither ad nor error.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show() { ShowCore(nullptr); }
    using FullScreenAd::FullScreenAd;
};

class RewardedAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // `onReward` runs when the player has watched long enough to earn the reward.
    void Show(std::function<void(Reward)> onReward) { ShowCore(std::move(onReward)); }
    using FullScreenAd::FullScreenAd;
};

class AppOpenAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show() { ShowCore(nullptr); }
    using FullScreenAd::FullScreenAd;
};

// A banner strip; it appears when Show is called (the game calls it from the loaded event).
class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void OnBannerAdLoaded(std::function<void()> handler);
    void OnBannerAdLoadFailed(std::function<void(AdError)> handler);
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool loaded() const;
    bool visible() const;

private:
    std::shared_ptr<detail::AdCore> core_;
    friend class AdNetwork;
};

class MobileAds {
public:
    // Starts the SDK of the current host's network; `done` runs on the worker thread. Without
    // an installed network nothing happens (ads are off).
    static void Initialize(std::function<void(InitializationStatus)> done);
};

}  // namespace platform::ads
