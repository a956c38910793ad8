#include "platform/ui/UiInput.h"

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRect.h"

namespace platform {

Button* UiInput::HitTest(Host& host, float x, float y, int width, int height) {
    Button* hit = nullptr;
    for (Button* b : Button::Live()) {
        if (!b->interactable || &b->gameObject().scene() != &host.scene()) continue;
        if (hit && b->creationIndex() < hit->creationIndex()) continue;
        const UiRect* r = b->gameObject().GetComponent<UiRect>();
        if (r && r->Resolve(width, height).Contains({x, y})) hit = b;
    }
    return hit;
}

bool UiInput::ClickById(Host& host, const std::string& id) {
    const Renderer* renderer = host.GetService<Renderer>();
    int w = renderer ? renderer->width() : 1280, h = renderer ? renderer->height() : 720;
    for (Button* b : Button::Live()) {
        if (b->id != id || !b->interactable || &b->gameObject().scene() != &host.scene()) continue;
        const UiRect* r = b->gameObject().GetComponent<UiRect>();
        if (!r || CanvasGroup::AlphaOf(b->gameObject()) <= 0) continue;
        ScreenRect box = r->Resolve(w, h);
        float x = box.x + box.w / 2, y = box.y + box.h / 2;
        if (x < 0 || y < 0 || x >= static_cast<float>(w) || y >= static_cast<float>(h)) continue;
        if (HitTest(host, x, y, w, h) != b) continue;
        Press(*b);
        return true;
    }
    Log::Warning("click on \"" + id + "\" missed: no visible, enabled control has that id");
    host.trace().Emit("click-missed", {{"id", id}});
    return false;
}

void UiInput::Press(Button& button) {
    Ref<Button> keep(&button);
    if (handler_ && !button.id.empty()) handler_(ButtonEvent::Click, button.id);
    if (keep) keep->onClick.Raise();
}

void UiInput::FrameBegin(Host& host) {
    const Renderer* renderer = host.GetService<Renderer>();
    int w = renderer ? renderer->width() : 1280, h = renderer ? renderer->height() : 720;
    const PointerState& p = host.pointer();
    Button* over = HitTest(host, p.position.x, p.position.y, w, h);
    // A button without an identifier only catches the pointer (a panel's backdrop over the
    // controls of the screen below): it reports nothing.
    auto report = [this](ButtonEvent e, const Button* b) {
        if (b && handler_ && !b->id.empty()) handler_(e, b->id);
    };
    if (over != hovered_.get()) {
        if (Button* old = hovered_.get()) old->SetPointerState(false, false);
        report(ButtonEvent::Exit, hovered_.get());
        hovered_.Reset(over);
        report(ButtonEvent::Enter, over);
    }
    if (p.pressed) pressed_.Reset(over);
    if (!p.held && !p.pressed) pressed_.Reset(nullptr);
    if (over) over->SetPointerState(true, pressed_.get() == over);
    if (p.pressed && over) Press(*over);
}

}  // namespace platform
