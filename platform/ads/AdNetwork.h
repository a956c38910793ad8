#pragma once
// The simulated ad network behind the SDK of Ads.h, installed as a host service. It behaves
// like a real one: loads take a while (0.3-1.5 s by default, drawn from its own seeded
// generator), fail or come back empty at configurable rates, shows fail at a configurable
// rate, and every callback runs on its worker thread.
//
// Determinism. The worker keeps time by the host's real-time clock, which the frame loop
// hands it in FrameBegin: whenever something is due by then, the frame loop waits until the
// worker has delivered it. So with the virtual clock every callback lands in the same frame on
// every run, and the work the callbacks post to the main loop runs in FrameBegin right after.
//
// The ads are "house ads" for the game's own content, drawn by AdOverlay: full screen over a
// dimmed game with a countdown and a close button, and a banner strip at the bottom. One
// full-screen ad is up at a time: a show while another is up fails ("already showing"). While
// one is up it takes the pointer: the game and its buttons see no press. A press within
// kPressGuard of the ad opening, or one whose pointer was already down when it opened, lands
// nowhere: it was meant for what was there before.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/core/Service.h"

namespace platform {
class Sprite;
}

namespace platform::ads {

namespace detail {
struct NetworkLink;
std::shared_ptr<NetworkLink> CurrentLink();
}  // namespace detail

struct AdNetworkSettings {
    float loadDelayMin = 0.3f;  // seconds of real time
    float loadDelayMax = 1.5f;
    float initDelay = 0.2f;
    float loadFailRate = 0;  // a load ends with an error
    float noFillRate = 0;    // a load ends with neither an ad nor an error
    float showFailRate = 0;  // a show ends with "failed to show"
    uint32_t seed = 1;
    float interstitialCloseAfter = 2;  // seconds before the close button works
    float rewardAfter = 5;             // seconds of watching that earn the reward
};

// The creative of a house ad: what the overlay draws.
struct HouseAd {
    std::string headline;
    std::string body;
    uint32_t colour = 0x3b2d7a;             // 0xRRGGBB of the card's accent
    std::shared_ptr<platform::Sprite> art;  // the song's or the skin's picture; may be empty
    uint32_t artTint = 0xffffff;
};

class AdOverlay;

class AdNetwork final : public Service {
public:
    // Ad unit identifiers of this network: the prefix, 16 digits, a slash, 10 digits.
    static constexpr std::string_view kUnitPrefix = "sim-app-pub-";
    static bool IsValidUnitId(std::string_view id);

    explicit AdNetwork(AdNetworkSettings settings = {});
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // The current host's network, or null (ads off).
    static AdNetwork* Find();

    // Seconds after an ad opens during which a press on it is ignored.
    static constexpr float kPressGuard = 0.5f;

    const AdNetworkSettings& settings() const { return settings_; }
    void SetHouseAds(std::vector<HouseAd> ads);
    // Asked on the frame loop before every load: what is worth advertising changes as the
    // player unlocks things. Replaces the fixed list of SetHouseAds.
    void SetHouseAdSource(std::function<std::vector<HouseAd>()> source);
    AdOverlay& overlay() { return *overlay_; }

    // Any thread: `work` runs on the frame loop, in the next FrameBegin (in posting order).
    void PostToMainLoop(std::function<void()> work);
    std::thread::id workerThread() const;

    // Frame step 1, after the input services and before the UI's hit-testing.
    void FrameBegin(Host& host) override;

    // --- What is on the screen (frame loop) ---
    bool fullScreenShowing() const;
    AdKind showingKind() const;
    float shownFor() const;  // seconds of real time the showing ad has been up
    bool closable() const;   // the close button works now
    bool bannerVisible() const;
    // Presses count on the showing ad: it has been up kPressGuard, and the pointer was let go
    // since it opened.
    bool takesPresses() const;
    // The player's doors: the close button (ignored until it works) and a tap on the card;
    // both ignored while the ad takes no presses. True when the door opened.
    bool CloseShowing();
    bool ClickShowing();
    // Where the close button and the card are, in output pixels (the bot taps them).
    bool CloseButtonCentre(float& x, float& y) const;
    bool CardCentre(float& x, float& y) const;

    // For tests: callbacks the worker has run, and frame-loop waits for it.
    long long workerCallbacks() const;
    long long frameWaits() const;

private:
    friend class FullScreenAd;
    friend class InterstitialAd;
    friend class RewardedAd;
    friend class AppOpenAd;
    friend class BannerView;
    friend class MobileAds;
    friend std::shared_ptr<detail::NetworkLink> detail::CurrentLink();
    struct Impl;
    AdNetworkSettings settings_;
    std::shared_ptr<Impl> impl_;
    std::unique_ptr<AdOverlay> overlay_;
};

}  // namespace platform::ads
