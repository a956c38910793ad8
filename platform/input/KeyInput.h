#pragma once
// Keys and gamepad buttons, after the input services have read them: each frame the keys,
// pad buttons and focus changes that arrived are handed to one handler (the game's), before
// the UI hit-tests the pointer and before any component's frame. A handler that takes a key
// as a touch calls Touch: the pointer is then pressed this frame and held while that key is.
//
// Without a handler, or when it answers false (a scene with no game in it), Space is a touch
// and Escape quits.

#include <functional>
#include <set>

#include "platform/core/Service.h"

namespace platform {

class KeyInput final : public Service {
public:
    using Handler = std::function<bool(Host&, KeyInput&)>;
    void SetHandler(Handler handler) { handler_ = std::move(handler); }

    // A touch from `key` (held until that key goes up), or from a pad button (key 0: held for
    // this frame only).
    void Touch(Host& host, int key = 0);

    void FrameBegin(Host& host) override;

private:
    Handler handler_;
    std::set<int> holding_;  // touch keys still down
    bool wasHolding_ = false;
};

}  // namespace platform
