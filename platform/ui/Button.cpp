/*
 * Keeps a button's pointer and focus state, shows it as a tint on the object's image, and
 * maintains the shared list of enabled buttons. OnEnable adds the button to that list; OnDisable
 * and the destructor take it out through Unlist.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiImage.h"

namespace platform {

namespace {
std::vector<Button*>& LiveList() {
    static std::vector<Button*> live;
    return live;
}
uint64_t nextCreation = 0;
}  // namespace

Button::Button() : creationIndex_(nextCreation++) {}

Button::Button(const Button& o)
    : ComponentT<Button>(o),
      id(o.id),
      interactable(o.interactable),
      normalTint(o.normalTint),
      highlightedTint(o.highlightedTint),
      pressedTint(o.pressedTint),
      disabledTint(o.disabledTint),
      creationIndex_(nextCreation++) {}

Button::~Button() {
    Unlist();
}

const std::vector<Button*>& Button::Live() {
    return LiveList();
}

void Button::OnEnable() {
    ApplyLook();
    // A button already listed gets its tint refreshed but no second entry.
    if (liveIndex_ != SIZE_MAX) return;
    liveIndex_ = LiveList().size();
    LiveList().push_back(this);
}

// A hidden button keeps no pointer state: shown again, it looks untouched.
void Button::OnDisable() {
    hovered_ = pressed_ = focused_ = false;
    ApplyLook();
    Unlist();
}

void Button::SetPointerState(bool hovered, bool pressed) {
    if (hovered == hovered_ && pressed == pressed_) return;
    hovered_ = hovered;
    pressed_ = pressed;
    ApplyLook();
}

void Button::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    ApplyLook();
}

void Button::ApplyLook() {
    UiImage* image = gameObject().GetComponent<UiImage>();
    if (!image) return;
    // The first match wins: a button that is not interactable looks disabled even while pressed,
    // and pressed hides hover and focus.
    image->tint = !interactable          ? disabledTint
                  : pressed_             ? pressedTint
                  : hovered_ || focused_ ? highlightedTint
                                         : normalTint;
}

void Button::Unlist() {
    if (liveIndex_ == SIZE_MAX) return;
    auto& live = LiveList();
    // Removal without shifting: the last entry fills the gap and learns its new index, so taking A
    // from [A, B, C] leaves [C, B]. If this button is itself last, the final line still marks it
    // absent.
    live[liveIndex_] = live.back();
    live[liveIndex_]->liveIndex_ = liveIndex_;
    live.pop_back();
    liveIndex_ = SIZE_MAX;
}

}  // namespace platform
