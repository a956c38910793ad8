#pragma once
// Input for headless runs: the primary pointer is pressed on chosen frames, UI button
// identifiers are delivered on chosen frames, and keys, pad buttons and a loss of window focus
// arrive on chosen frames, exactly as a player's presses would arrive. A scripted key goes
// down on its frame and up on the next.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Service.h"

namespace platform {

class ScriptedInput final : public Service {
public:
    void PressAt(long long frame) { touches_.insert(frame); }
    void ClickAt(long long frame, std::string id) { clicks_[frame].push_back(std::move(id)); }
    void KeyAt(long long frame, int key) { keys_[frame].push_back(key); }
    void PadAt(long long frame, PadButton button) { pads_[frame].push_back(button); }
    void FocusLostAt(long long frame) { focusLost_.insert(frame); }
    void WheelAt(long long frame, int notches) { wheel_[frame] += notches; }
    // Receives the button identifiers; until a UI relay sets it, clicks are logged and dropped.
    void SetClickHandler(std::function<void(const std::string&)> handler) { onClick_ = std::move(handler); }
    // Extra per-frame hook (the autoplay bot decides its touches here).
    void SetFrameHook(std::function<void(Host&)> hook) { frameHook_ = std::move(hook); }

    void FrameBegin(Host& host) override;
    // The clicks delivered (or to be delivered) on `frame`, the bot's included.
    const std::vector<std::string>* ClicksAt(long long frame) const {
        auto it = clicks_.find(frame);
        return it == clicks_.end() ? nullptr : &it->second;
    }

private:
    std::set<long long> touches_;
    std::map<long long, std::vector<std::string>> clicks_;
    std::map<long long, std::vector<int>> keys_;
    std::map<long long, std::vector<PadButton>> pads_;
    std::set<long long> focusLost_;
    std::map<long long, int> wheel_;
    std::function<void(const std::string&)> onClick_;
    std::function<void(Host&)> frameHook_;
    bool holding_ = false;
};

}  // namespace platform
