#pragma once
// Moves the pointer as a finger would for tests of dragging: held on chosen frames at chosen
// screen points, pressed on the first of a run of held frames, released after its last.

#include <map>

#include "platform/core/Host.h"
#include "platform/core/Service.h"

namespace testing_support {

class ScriptedPointer final : public platform::Service {
public:
    std::map<long long, platform::Vec2> held;  // frame -> position while held

    void FrameBegin(platform::Host& host) override {
        platform::PointerState& p = host.pointer();
        auto it = held.find(host.time().frameCount);
        bool was = down_;
        down_ = it != held.end();
        if (down_) p.position = it->second;
        p.held = down_;
        p.pressed = down_ && !was;
        p.released = was && !down_;
    }

private:
    bool down_ = false;
};

}  // namespace testing_support
