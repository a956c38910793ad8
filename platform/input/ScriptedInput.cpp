/*
 * Replays scheduled input by looking up the current tick in each table and writing what it finds
 * into the host's pointer state. Clicks go to the handler instead, after the frame hook.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/Host.h"
#include "platform/core/Log.h"

namespace platform {

void ScriptedInput::FrameBegin(Host& host) {
    long long frame = host.time().frameCount;
    PointerState& p = host.pointer();
    // Only a press this script made is released by it; a window's own input keeps its state.
    if (touches_.count(frame)) {
        p.pressed = true;
        p.held = true;
        holding_ = true;
    } else if (holding_) {
        // With touches on ticks 5 and 6, the pointer is pressed on both and released on 7.
        p.held = false;
        p.released = true;
        holding_ = false;
    }
    if (auto k = keys_.find(frame); k != keys_.end())
        p.keysDown.insert(p.keysDown.end(), k->second.begin(), k->second.end());
    if (auto k = keys_.find(frame - 1); k != keys_.end())
        p.keysUp.insert(p.keysUp.end(), k->second.begin(), k->second.end());
    if (auto b = pads_.find(frame); b != pads_.end())
        p.padDown.insert(p.padDown.end(), b->second.begin(), b->second.end());
    if (focusLost_.count(frame)) p.focusLost = true;
    if (auto w = wheel_.find(frame); w != wheel_.end()) p.wheel += w->second;
    // Runs before the click lookup, so a click the hook adds for this very frame is still
    // delivered.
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
