/*
 * The game's handles to ads, each a thin layer over a shared AdCore that holds the state, the
 * handlers and a weak reference to its network. Loading goes through the current link; later
 * operations go through the network the core belongs to and do nothing once that is gone. Methods
 * that change a core do so under its mutex, release it, and then call the network, which can
 * therefore lock the core itself. A full-screen ad object exists only after a successful load,
 * while a banner has its core from construction.
 */
#include "platform/ads/Ads.h"

#include "platform/ads/AdCore.h"

namespace platform::ads {

using detail::AdCore;
using detail::AdState;

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::AppOpen:
            return "app_open";
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets the
    // compiler warn when a new kind has no name here.
    return "?";
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message;
}

std::string ResponseInfo::ToString() const {
    // With neither field filled in the result is an empty string, not a pair of empty labels.
    if (adapter.empty() && responseId.empty()) return {};
    return "{ ResponseId: " + responseId + ", Adapter: " + adapter + " }";
}

// --- Full-screen ads ---------------------------------------------------------------------------

FullScreenAd::~FullScreenAd() = default;

namespace {
// Appends to the list that the member pointer selects, so one function serves every event type.
// Handlers add up and do not replace each other: registering one twice stores it twice.
template <class H>
void Add(AdCore& core, std::vector<H> AdCore::*list, H handler) {
    std::lock_guard lock(core.mutex);
    (core.*list).push_back(std::move(handler));
}

// Loads a full-screen ad of `kind` and hands the caller an ad object of type T (or none).
template <class T>
void LoadFullScreen(AdKind kind, const std::string& unit,
                    std::function<void(std::shared_ptr<T>, std::optional<AdError>)> callback) {
    auto link = detail::CurrentLink();
    if (!link) return;  // ads off: nothing loads and nothing is reported
    auto core = std::make_shared<AdCore>();
    core->kind = kind;
    core->unit = unit;
    // The callback gets an ad, an error, or neither, just as the network reports it, so callers
    // must test both. An ad object is made only when a core came back.
    link->RequestLoad(
        core, [callback = std::move(callback)](std::shared_ptr<AdCore> loaded, std::optional<AdError> error) {
            std::shared_ptr<T> ad;
            if (loaded) ad.reset(new T(std::move(loaded)));
            if (callback) callback(std::move(ad), std::move(error));
        });
}
}  // namespace

void FullScreenAd::OnAdPaid(std::function<void(AdValue)> h) {
    Add(*core_, &AdCore::onPaid, std::move(h));
}
void FullScreenAd::OnAdImpressionRecorded(std::function<void()> h) {
    Add(*core_, &AdCore::onImpression, std::move(h));
}
void FullScreenAd::OnAdClicked(std::function<void()> h) {
    Add(*core_, &AdCore::onClicked, std::move(h));
}
void FullScreenAd::OnAdFullScreenContentOpened(std::function<void()> h) {
    Add(*core_, &AdCore::onOpened, std::move(h));
}
void FullScreenAd::OnAdFullScreenContentClosed(std::function<void()> h) {
    Add(*core_, &AdCore::onClosed, std::move(h));
}
void FullScreenAd::OnAdFullScreenContentFailed(std::function<void(AdError)> h) {
    Add(*core_, &AdCore::onFailed, std::move(h));
}

bool FullScreenAd::CanShowAd() const {
    // An ad whose network has gone cannot show, even if its own state still says Loaded.
    return core_->GetState() == AdState::Loaded && !core_->network.expired();
}

// Marks the core before telling the network, and a second call returns early, so Withdraw is
// requested once at most. The destructor of a full-screen ad does not call this, unlike
// BannerView's.
void FullScreenAd::Destroy() {
    {
        std::lock_guard lock(core_->mutex);
        if (core_->state == AdState::Destroyed) return;
        core_->state = AdState::Destroyed;
    }
    if (auto link = core_->network.lock()) link->Withdraw(core_);
}

ResponseInfo FullScreenAd::GetResponseInfo() const {
    std::lock_guard lock(core_->mutex);
    return core_->response;
}

AdKind FullScreenAd::kind() const {
    return core_->kind;
}

void FullScreenAd::ShowCore(std::function<void(Reward)> onReward) {
    {
        std::lock_guard lock(core_->mutex);
        // Stored before the request, so the reward handler is in place when the network starts the
        // ad. Each show replaces the previous one; kinds without a reward pass null. Whether the
        // ad may show is not checked here.
        core_->onReward = std::move(onReward);
    }
    if (auto link = core_->network.lock()) link->RequestShow(core_);
}

void InterstitialAd::Load(const std::string& unit, const AdRequest&, LoadCallback callback) {
    LoadFullScreen<InterstitialAd>(AdKind::Interstitial, unit, std::move(callback));
}
void RewardedAd::Load(const std::string& unit, const AdRequest&, LoadCallback callback) {
    LoadFullScreen<RewardedAd>(AdKind::Rewarded, unit, std::move(callback));
}
void AppOpenAd::Load(const std::string& unit, const AdRequest&, LoadCallback callback) {
    LoadFullScreen<AppOpenAd>(AdKind::AppOpen, unit, std::move(callback));
}

// --- Banner ------------------------------------------------------------------------------------

BannerView::BannerView(std::string unit, AdSize, AdPosition) : core_(std::make_shared<AdCore>()) {
    // Having the core this early lets handlers be registered before LoadAd. The size and position
    // arguments are not kept.
    core_->kind = AdKind::Banner;
    core_->unit = std::move(unit);
}

BannerView::~BannerView() {
    Destroy();
}

void BannerView::OnBannerAdLoaded(std::function<void()> h) {
    Add(*core_, &AdCore::onBannerLoaded, std::move(h));
}
void BannerView::OnBannerAdLoadFailed(std::function<void(AdError)> h) {
    Add(*core_, &AdCore::onBannerFailed, std::move(h));
}

void BannerView::LoadAd(const AdRequest&) {
    if (core_->GetState() == AdState::Destroyed) return;
    auto link = detail::CurrentLink();
    if (!link) return;
    // No callback is passed: the banner's registered handlers are its way to learn the outcome.
    // The same core is used for every load, so they stay registered.
    link->RequestLoad(core_, nullptr);
}

void BannerView::Show() {
    {
        std::lock_guard lock(core_->mutex);
        // A Show before the load has finished is dropped, not remembered, so it has to be called
        // again once the banner is loaded.
        if (core_->state != AdState::Loaded) return;
        core_->visible = true;
    }
    if (auto link = core_->network.lock()) link->BannerShow(core_);
}

void BannerView::Hide() {
    {
        std::lock_guard lock(core_->mutex);
        core_->visible = false;
    }
    // Hiding uses the same network call as showing; the difference is the flag set above.
    if (auto link = core_->network.lock()) link->BannerShow(core_);
}

void BannerView::Destroy() {
    {
        std::lock_guard lock(core_->mutex);
        if (core_->state == AdState::Destroyed) return;
        core_->state = AdState::Destroyed;
        // Cleared with the state, so that visible() is false from here on and a later Show stops
        // at its state check.
        core_->visible = false;
    }
    if (auto link = core_->network.lock()) link->Withdraw(core_);
}

bool BannerView::loaded() const {
    AdState s = core_->GetState();
    return s == AdState::Loaded;
}

bool BannerView::visible() const {
    std::lock_guard lock(core_->mutex);
    return core_->visible;
}

void MobileAds::Initialize(std::function<void(InitializationStatus)> done) {
    // Without a link `done` is dropped and does not run, so nothing may wait for it
    // unconditionally.
    if (auto link = detail::CurrentLink()) link->RequestInit(std::move(done));
}

}  // namespace platform::ads
