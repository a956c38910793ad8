#pragma once
// A multicast event: subscribers are called in the order they subscribed.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Event {
public:
    using Token = uint64_t;

    Token Subscribe(std::function<void(Args...)> fn) {
        handlers_.emplace_back(++next_, std::move(fn));
        return next_;
    }
    void Unsubscribe(Token token) {
        for (auto& h : handlers_)
            if (h.first == token) h.second = nullptr;
    }
    bool empty() const {
        for (auto& h : handlers_)
            if (h.second) return false;
        return true;
    }
    void Clear() { handlers_.clear(); }
    // Handlers may subscribe or unsubscribe while the event is raised.
    void Raise(Args... args) {
        size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            auto fn = handlers_[i].second;
            if (fn) fn(args...);
        }
        std::erase_if(handlers_, [](const auto& h) { return !h.second; });
    }

private:
    std::vector<std::pair<Token, std::function<void(Args...)>>> handlers_;
    Token next_ = 0;
};

}  // namespace platform
