#include "platform/ui/UiInput.h"

#include <algorithm>
#include <cmath>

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

namespace {
void FrameSize(Host& host, int& w, int& h) {
    const Renderer* renderer = host.GetService<Renderer>();
    w = renderer ? renderer->width() : 1280;
    h = renderer ? renderer->height() : 720;
}

// Whether a press at the centre of `b` would reach it.
bool CanReach(Host& host, Button* b, int w, int h) {
    if (!b->interactable || &b->gameObject().scene() != &host.scene()) return false;
    const UiRect* r = b->gameObject().GetComponent<UiRect>();
    if (!r || CanvasGroup::AlphaOf(b->gameObject()) <= 0) return false;
    ScreenRect box = r->Resolve(w, h);
    float x = box.x + box.w / 2, y = box.y + box.h / 2;
    if (x < 0 || y < 0 || x >= static_cast<float>(w) || y >= static_cast<float>(h)) return false;
    return UiInput::HitTest(host, x, y, w, h) == b;
}
}  // namespace

bool UiInput::ClickById(Host& host, const std::string& id) {
    int w, h;
    FrameSize(host, w, h);
    for (Button* b : Button::Live()) {
        if (b->id != id || !CanReach(host, b, w, h)) continue;
        Press(*b);
        return true;
    }
    Log::Warning("click on \"" + id + "\" missed: no visible, enabled control has that id");
    host.trace().Emit("click-missed", {{"id", id}});
    return false;
}

std::vector<Button*> UiInput::Reachable(Host& host) {
    int w, h;
    FrameSize(host, w, h);
    std::vector<Button*> out;
    for (Button* b : Button::Live())
        if (!b->id.empty() && CanReach(host, b, w, h)) out.push_back(b);
    std::sort(out.begin(), out.end(),
              [](const Button* a, const Button* b) { return a->creationIndex() < b->creationIndex(); });
    return out;
}

// The focus moves to the nearest button that lines up with the current one that way (left and
// right: overlapping in height, the same row; up and down: overlapping in width), and only when
// none lines up to the nearest by distance, the sideways part counting double.
Button* UiInput::Nearest(Host& host, const std::vector<Button*>& among, const Button* from, int dx, int dy) {
    if (among.empty()) return nullptr;
    if (!from) return among.front();
    int w, h;
    FrameSize(host, w, h);
    auto rect = [w, h](const Button* b) { return b->gameObject().GetComponent<UiRect>()->Resolve(w, h); };
    ScreenRect at = rect(from);
    Vec2 c0{at.x + at.w / 2, at.y + at.h / 2};
    Button* best = nullptr;
    bool bestLined = false;
    float bestAlong = 0, bestScore = 0;
    for (Button* b : among) {
        if (b == from) continue;
        ScreenRect r = rect(b);
        Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        float along = (c.x - c0.x) * static_cast<float>(dx) + (c.y - c0.y) * static_cast<float>(dy);
        float across =
            std::abs((c.x - c0.x) * static_cast<float>(dy)) + std::abs((c.y - c0.y) * static_cast<float>(dx));
        if (along <= 1) continue;
        bool lined =
            dx != 0 ? (r.y < at.y + at.h && at.y < r.y + r.h) : (r.x < at.x + at.w && at.x < r.x + r.w);
        float score = along + 2 * across;
        bool better =
            !best || (lined && !bestLined) ||
            (lined == bestLined &&
             (lined ? (along < bestAlong || (along == bestAlong && score < bestScore)) : score < bestScore));
        if (better) {
            best = b;
            bestLined = lined;
            bestAlong = along;
            bestScore = score;
        }
    }
    return best;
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
    // A touch from a key is no press at the pointer's position: a resting mouse clicks nothing.
    bool pressedHere = p.pressed && !p.pressedByKey;
    if (pressedHere) pressed_.Reset(over);
    if (!p.held && !p.pressed) pressed_.Reset(nullptr);
    if (over) over->SetPointerState(true, pressed_.get() == over);
    if (pressedHere && over) Press(*over);
}

}  // namespace platform
