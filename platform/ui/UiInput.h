#pragma once
// Hit-tests the pointer against the live buttons each frame (after the input services) and
// reports clicks, pointer-enter and pointer-exit by button identifier. A press on a control is
// still a touch for the game: the pointer state is left as it is.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Service.h"

namespace platform {

class Button;

enum class ButtonEvent { Click, Enter, Exit };

class UiInput final : public Service {
public:
    using Handler = std::function<void(ButtonEvent, const std::string& id)>;
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    void FrameBegin(Host& host) override;
    // The top-most live, interactable button under a screen point of an output of that size.
    static Button* HitTest(Host& host, float x, float y, int width, int height);
    // A scripted click (--click ID@F), delivered as a press at the control's centre would be:
    // only to a live, interactable control with that identifier that is drawn (group opacity
    // above 0), on the output and on top at that point. Without one the click is one line in
    // the log and the trace ("click-missed"), and nothing else; returns whether it landed.
    bool ClickById(Host& host, const std::string& id);
    // The controls a player can press now: live, interactable, with an identifier, drawn, with
    // their centre on the output and on top there. In creation order. Keyboard and gamepad
    // focus moves over these.
    static std::vector<Button*> Reachable(Host& host);
    // The nearest of `among` from `from` in a direction (dx, dy: one of them 0, the other -1
    // or 1; screen y runs down), by the centres of their rectangles; null when none lies that
    // way. Without `from`, the first of `among`.
    static Button* Nearest(Host& host, const std::vector<Button*>& among, const Button* from, int dx, int dy);
    // A click on `button` as a pointer press delivers it: reported by identifier, then its
    // own listeners.
    void Press(Button& button);

private:
    Handler handler_;
    Ref<Button> hovered_;
    Ref<Button> pressed_;  // the button a press began on, while the pointer is held
};

}  // namespace platform
