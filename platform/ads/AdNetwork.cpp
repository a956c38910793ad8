#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>

#include "platform/ads/AdCore.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/Host.h"
#include "platform/core/Threads.h"

namespace platform::ads {

using detail::AdCore;
using detail::AdState;

bool AdNetwork::IsValidUnitId(std::string_view id) {
    if (id.substr(0, kUnitPrefix.size()) != kUnitPrefix) return false;
    id.remove_prefix(kUnitPrefix.size());
    if (id.size() != 16 + 1 + 10 || id[16] != '/') return false;
    for (size_t i = 0; i < id.size(); ++i)
        if (i != 16 && !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

// The worker and the two queues. Every field below `mutex` is guarded by it; the worker's
// generator and the creatives copy are touched only on the worker.
struct AdNetwork::Impl final : detail::NetworkLink, std::enable_shared_from_this<AdNetwork::Impl> {
    explicit Impl(const AdNetworkSettings& s) : settings(s), rng(s.seed) {}

    const AdNetworkSettings settings;

    std::mutex mutex;
    std::condition_variable wake, done;
    struct Item {
        bool tick = false;
        double time = 0;  // the frame loop's real time when posted
        uint64_t tickId = 0;
        std::function<void(double)> work;  // a command, run on the worker with `time`
    };
    std::deque<Item> inbox;
    struct Timer {
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    std::vector<Timer> timers;  // kept unsorted; few at a time
    uint64_t timerOrder = 0;
    uint64_t ticksPosted = 0, ticksDone = 0;
    bool stop = false;
    bool working = false;  // the worker is running a posted command (it may set timers)
    long long callbacks = 0, waits = 0;
    std::vector<HouseAd> houseAds;

    std::mutex mainMutex;
    std::vector<std::function<void()>> mainQueue;

    std::thread worker;
    std::mt19937 rng;      // worker only
    uint64_t serials = 0;  // worker only
    double now = 0;        // frame loop: real time of the current frame

    // Frame-loop side, filled by AdNetwork: what the overlay should show.
    std::shared_ptr<AdCore> showing;  // frame loop only
    double shownAt = 0;
    bool rewardSent = false;
    bool clickSent = false;
    std::shared_ptr<AdCore> banner;  // frame loop only

    // --- Worker ---
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !inbox.empty(); });
            if (stop) return;
            Step(lock);
        }
    }
    // Handles the inbox's first item; `lock` holds `mutex` and is released around callbacks.
    void Step(std::unique_lock<std::mutex>& lock) {
        Item item = std::move(inbox.front());
        inbox.pop_front();
        if (!item.tick) {
            working = true;
            lock.unlock();
            item.work(item.time);
            lock.lock();
            working = false;
            return;
        }
        // Timers due by this tick, earliest first (ties in the order they were set).
        for (;;) {
            auto it = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
                return a.due < b.due || (a.due == b.due && a.order < b.order);
            });
            if (it == timers.end() || it->due > item.time + 1e-9) break;
            auto fn = std::move(it->fn);
            timers.erase(it);
            ++callbacks;
            lock.unlock();
            fn();
            lock.lock();
        }
        ticksDone = item.tickId;
        done.notify_all();
    }
    void After(double due, std::function<void()> fn) {
        std::lock_guard lock(mutex);
        timers.push_back({due, timerOrder++, std::move(fn)});
    }
    float Roll() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); }
    float LoadDelay() {
        return std::uniform_real_distribution<float>(
            settings.loadDelayMin, std::max(settings.loadDelayMin, settings.loadDelayMax))(rng);
    }

    // --- Frame loop ---
    void Post(std::function<void(double)> work) {
        {
            std::lock_guard lock(mutex);
            inbox.push_back({false, now, 0, std::move(work)});
        }
        wake.notify_one();
    }
    // Lets the worker deliver everything due by `t`, and waits for it when there is any.
    void Advance(double t) {
        std::unique_lock lock(mutex);
        // A command taken from the inbox but still running counts as pending: the timers it
        // sets may be due already, and a busy machine must not move them to a later frame.
        bool due = !inbox.empty() || working;
        for (const Timer& timer : timers) due = due || timer.due <= t + 1e-9;
        if (!due) return;
        uint64_t id = ++ticksPosted;
        inbox.push_back({true, t, id, nullptr});
        ++waits;
        if constexpr (!kHasThreads) {
            // No worker: the frame loop does its work here, in the order it would.
            while (ticksDone < id) Step(lock);
            return;
        }
        wake.notify_one();
        done.wait(lock, [&] { return ticksDone >= id; });
    }
    std::vector<std::function<void()>> TakeMainQueue() {
        std::lock_guard lock(mainMutex);
        std::vector<std::function<void()>> out;
        out.swap(mainQueue);
        return out;
    }
    void ToMain(std::function<void()> fn) {
        std::lock_guard lock(mainMutex);
        mainQueue.push_back(std::move(fn));
    }

    // --- NetworkLink (called on the frame loop by the ads) ---
    void RequestInit(std::function<void(InitializationStatus)> cb) override {
        Post([this, cb = std::move(cb)](double t) {
            After(t + settings.initDelay, [cb] {
                if (cb) cb(InitializationStatus{});
            });
        });
    }

    void RequestLoad(std::shared_ptr<AdCore> core,
                     std::function<void(std::shared_ptr<AdCore>, std::optional<AdError>)> cb) override {
        core->network = shared_from_this();
        Post([this, core, cb = std::move(cb)](double t) {
            // Every load draws the same three numbers, so that the rates do not shift the
            // sequence of later draws.
            float delay = LoadDelay(), fail = Roll(), empty = Roll();
            HouseAd creative;
            {
                std::lock_guard lock(mutex);
                if (!houseAds.empty()) creative = houseAds[rng() % houseAds.size()];
            }
            uint64_t serial = ++serials;
            After(t + delay, [this, core, cb, fail, empty, creative, serial] {
                std::optional<AdError> error;
                bool filled = false;
                if (!IsValidUnitId(core->unit)) {
                    error = AdError{1, "Invalid ad unit id \"" + core->unit + "\"."};
                } else if (fail < settings.loadFailRate) {
                    error = AdError{0, "Internal error (simulated load failure)."};
                } else if (empty >= settings.noFillRate) {
                    filled = true;
                }
                {
                    std::lock_guard lock(core->mutex);
                    if (core->state == AdState::Destroyed) return;  // a destroyed banner hears nothing
                    if (filled) {
                        core->state = AdState::Loaded;
                        core->creative = creative;
                        core->serial = serial;
                        core->response =
                            ResponseInfo{"SimulatedNetworkAdapter", "sim-" + std::to_string(serial)};
                    }
                }
                if (core->kind == AdKind::Banner) {
                    // A banner hears about an empty answer as an error, like a real banner view.
                    if (filled) {
                        core->Raise(&AdCore::onBannerLoaded);
                    } else {
                        core->Raise(&AdCore::onBannerFailed, error ? *error : AdError{3, "No fill."});
                    }
                    return;
                }
                if (cb) cb(filled ? core : nullptr, error);
            });
        });
    }

    void RequestShow(std::shared_ptr<AdCore> core) override {
        Post([this, core](double t) {
            float roll = Roll();
            After(t, [this, core, roll] {
                float fail = roll;
                {
                    std::lock_guard lock(core->mutex);
                    if (core->state == AdState::Destroyed) return;
                    if (core->state != AdState::Loaded)
                        fail = -1;  // shown twice
                    else if (fail >= settings.showFailRate)
                        core->state = AdState::Showing;
                    else
                        core->state = AdState::Spent;
                }
                if (fail < 0) {
                    core->Raise(&AdCore::onFailed, AdError{4, "The ad has already been shown."});
                    return;
                }
                if (fail < settings.showFailRate) {
                    core->Raise(&AdCore::onFailed, AdError{0, "Internal error (simulated show failure)."});
                    return;
                }
                // On the screen first, then the events, as an SDK's activity would report them.
                ToMain([this, core] { Present(core); });
                core->Raise(&AdCore::onOpened);
                core->Raise(&AdCore::onImpression);
                core->Raise(&AdCore::onPaid,
                            AdValue{static_cast<int64_t>(1000 + core->serial % 9000), "USD"});
            });
        });
    }

    // Player actions on the showing ad: the worker raises the matching events.
    void Closed(std::shared_ptr<AdCore> core) {
        Post([this, core](double t) {
            After(t, [core] {
                {
                    std::lock_guard lock(core->mutex);
                    if (core->state != AdState::Showing) return;
                    core->state = AdState::Spent;
                }
                core->Raise(&AdCore::onClosed);
            });
        });
    }
    void Clicked(std::shared_ptr<AdCore> core) {
        Post([this, core](double t) { After(t, [core] { core->Raise(&AdCore::onClicked); }); });
    }
    void Rewarded(std::shared_ptr<AdCore> core) {
        Post([this, core](double t) {
            After(t, [core] {
                std::function<void(Reward)> cb;
                {
                    std::lock_guard lock(core->mutex);
                    if (core->state != AdState::Showing) return;
                    cb = core->onReward;
                }
                if (cb) cb(Reward{"life", 1});
            });
        });
    }

    void Present(const std::shared_ptr<AdCore>& core) {
        if (core->GetState() != AdState::Showing) return;
        showing = core;
        shownAt = now;
        rewardSent = false;
        clickSent = false;
    }
    void Withdraw(const std::shared_ptr<AdCore>& core) override {
        if (showing == core) showing.reset();
        if (banner == core) banner.reset();
    }
    void BannerShow(const std::shared_ptr<AdCore>& core) override {
        bool on;
        {
            std::lock_guard lock(core->mutex);
            on = core->visible && core->state == AdState::Loaded;
        }
        if (on) {
            banner = core;
        } else if (banner == core) {
            banner.reset();
        }
    }
};

namespace detail {
std::shared_ptr<NetworkLink> CurrentLink() {
    AdNetwork* n = AdNetwork::Find();
    return n ? std::static_pointer_cast<NetworkLink>(n->impl_) : nullptr;
}
}  // namespace detail

AdNetwork::AdNetwork(AdNetworkSettings settings)
    : settings_(settings), impl_(std::make_shared<Impl>(settings)), overlay_(std::make_unique<AdOverlay>()) {
    if constexpr (kHasThreads) impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

AdNetwork::~AdNetwork() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stop = true;
    }
    impl_->wake.notify_one();
    if (impl_->worker.joinable()) impl_->worker.join();
}

AdNetwork* AdNetwork::Find() {
    return Host::HasCurrent() ? Host::Current().GetService<AdNetwork>() : nullptr;
}

void AdNetwork::SetHouseAds(std::vector<HouseAd> ads) {
    std::lock_guard lock(impl_->mutex);
    impl_->houseAds = std::move(ads);
}

void AdNetwork::PostToMainLoop(std::function<void()> work) {
    impl_->ToMain(std::move(work));
}

std::thread::id AdNetwork::workerThread() const {
    return impl_->worker.get_id();
}

void AdNetwork::FrameBegin(Host& host) {
    Impl& d = *impl_;
    d.now = host.time().realtime;
    PointerState& pointer = host.pointer();
    int w = 1280, h = 720;
    overlay_->OutputSize(host, w, h);

    // The showing ad takes the pointer: a press closes it (once allowed) or taps its card.
    bool taken = d.showing != nullptr;  // the press that closes the ad is the ad's too
    if (d.showing && pointer.pressed) {
        if (overlay_->HitClose(pointer.position, w, h)) {
            CloseShowing();
        } else if (overlay_->HitCard(pointer.position, w, h)) {
            ClickShowing();
        }
    }
    if (taken) {
        pointer.pressed = false;
        pointer.held = false;
    }
    if (d.showing && d.showing->kind == AdKind::Rewarded && !d.rewardSent &&
        shownFor() >= settings_.rewardAfter) {
        d.rewardSent = true;
        d.Rewarded(d.showing);
    }

    d.Advance(d.now);
    for (auto& work : d.TakeMainQueue()) work();

    HouseAd creative;
    if (d.showing) {
        std::lock_guard lock(d.showing->mutex);
        creative = d.showing->creative;
    }
    HouseAd bannerCreative;
    if (d.banner) {
        std::lock_guard lock(d.banner->mutex);
        bannerCreative = d.banner->creative;
    }
    AdOverlay::View view;
    view.fullScreen = d.showing != nullptr;
    view.kind = d.showing ? d.showing->kind : AdKind::Interstitial;
    view.creative = creative;
    view.shownFor = shownFor();
    view.closeAfter = settings_.interstitialCloseAfter;
    view.rewardAfter = settings_.rewardAfter;
    view.closable = closable();
    view.banner = d.banner != nullptr;
    view.bannerCreative = bannerCreative;
    overlay_->Present(host.scene(), view);
}

bool AdNetwork::fullScreenShowing() const {
    return impl_->showing != nullptr;
}
AdKind AdNetwork::showingKind() const {
    return impl_->showing ? impl_->showing->kind : AdKind::Interstitial;
}
float AdNetwork::shownFor() const {
    return impl_->showing ? static_cast<float>(impl_->now - impl_->shownAt) : 0.0f;
}
bool AdNetwork::bannerVisible() const {
    return impl_->banner != nullptr;
}

bool AdNetwork::closable() const {
    if (!impl_->showing) return false;
    // A rewarded ad may be closed at any time (early closing forfeits the reward).
    if (impl_->showing->kind == AdKind::Rewarded) return true;
    return shownFor() >= settings_.interstitialCloseAfter;
}

bool AdNetwork::CloseShowing() {
    if (!closable()) return false;
    auto core = std::move(impl_->showing);
    impl_->showing.reset();
    impl_->Closed(core);
    return true;
}

void AdNetwork::ClickShowing() {
    if (!impl_->showing || impl_->clickSent) return;
    impl_->clickSent = true;  // one click per ad, as a network counts them
    impl_->Clicked(impl_->showing);
}

bool AdNetwork::CloseButtonCentre(float& x, float& y) const {
    if (!impl_->showing) return false;
    return overlay_->CloseCentre(x, y);
}

bool AdNetwork::CardCentre(float& x, float& y) const {
    if (!impl_->showing) return false;
    return overlay_->CardCentre(x, y);
}

long long AdNetwork::workerCallbacks() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->callbacks;
}

long long AdNetwork::frameWaits() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->waits;
}

}  // namespace platform::ads
