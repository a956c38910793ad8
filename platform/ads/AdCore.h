#pragma once
// Inside the simulated SDK: the state one ad shares between the frame loop (which registers
// handlers and asks it to show) and the network's worker (which raises its events). Every
// field is guarded by `mutex`; handlers are copied out and called without it.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/Ads.h"

namespace platform::ads::detail {

struct NetworkLink;  // the network as an ad sees it; gone when the network is

enum class AdState { Loading, Loaded, Showing, Spent, Destroyed };

struct AdCore {
    AdKind kind = AdKind::Interstitial;
    std::string unit;
    uint64_t serial = 0;
    std::weak_ptr<NetworkLink> network;

    mutable std::mutex mutex;
    AdState state = AdState::Loading;
    HouseAd creative;
    ResponseInfo response;
    bool visible = false;  // banner: shown after loading

    std::vector<std::function<void(AdValue)>> onPaid;
    std::vector<std::function<void()>> onImpression, onClicked, onOpened, onClosed;
    std::vector<std::function<void(AdError)>> onFailed;
    std::function<void(Reward)> onReward;
    std::vector<std::function<void()>> onBannerLoaded;
    std::vector<std::function<void(AdError)>> onBannerFailed;

    template <class... Args>
    void Raise(std::vector<std::function<void(Args...)>> AdCore::*list, Args... args) {
        std::vector<std::function<void(Args...)>> copy;
        {
            std::lock_guard lock(mutex);
            if (state == AdState::Destroyed) return;
            copy = this->*list;
        }
        for (auto& h : copy)
            if (h) h(args...);
    }
    AdState GetState() const {
        std::lock_guard lock(mutex);
        return state;
    }
};

// What an ad needs from the network; implemented by AdNetwork::Impl.
struct NetworkLink {
    virtual ~NetworkLink() = default;
    virtual void RequestLoad(std::shared_ptr<AdCore> core,
                             std::function<void(std::shared_ptr<AdCore>, std::optional<AdError>)> done) = 0;
    virtual void RequestShow(std::shared_ptr<AdCore> core) = 0;
    virtual void Withdraw(const std::shared_ptr<AdCore>& core) = 0;  // destroyed: off the screen
    virtual void BannerShow(const std::shared_ptr<AdCore>& core) = 0;
    virtual void RequestInit(std::function<void(InitializationStatus)> done) = 0;
};

std::shared_ptr<NetworkLink> CurrentLink();

}  // namespace platform::ads::detail
