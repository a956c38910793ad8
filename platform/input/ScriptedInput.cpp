#include "platform/input/ScriptedInput.h"

#include "platform/core/Host.h"
#include "platform/core/Log.h"

namespace platform {

void ScriptedInput::FrameBegin(Host& host) {
    long long frame = host.time().frameCount;
    PointerState& p = host.pointer();
    if (touches_.count(frame)) {
        p.pressed = true;
        p.held = true;
    } else if (p.held) {
        p.held = false;
        p.released = true;
    }
    if (frameHook_) frameHook_(host);
    auto it = clicks_.find(frame);
    if (it == clicks_.end()) return;
    for (const std::string& id : it->second) {
        if (onClick_) {
            onClick_(id);
        } else {
            Log::Warning("click on \"" + id + "\" dropped: no UI is listening");
        }
    }
}

}  // namespace platform
