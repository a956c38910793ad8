#pragma once
// A control of the user interface that reports its identifier when clicked, and when the
// pointer enters or leaves it. The UiInput service does the hit-testing and sets the pointer
// state here; the button shows that state by tinting the UiImage on its own object.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace platform {

class Button : public ComponentT<Button> {
public:
    // The identifier reported to the UI relay. A button without one reports nothing but still
    // catches the pointer: a screen's backdrop keeps presses from the screens below it.
    std::string id;
    bool interactable = true;
    // Looks: multipliers of the image's colour for each pointer state.
    Color normalTint = Color::white();
    Color highlightedTint{1.18f, 1.18f, 1.18f, 1};
    Color pressedTint{0.72f, 0.72f, 0.72f, 1};
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};
    // Called on every click, after the click has been reported by identifier. A copy of the
    // button starts with no listeners: they belong to the objects that subscribed.
    Event<> onClick;

    Button();
    // A copy is a new control: later in creation order, not yet live.
    Button(const Button& o);
    ~Button() override;

    void OnEnable() override;
    void OnDisable() override;

    // Pointer state, set by UiInput: over the button, and held down after a press on it.
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    void SetPointerState(bool hovered, bool pressed);
    // Keyboard or gamepad focus: looks as the pointer over it does.
    bool focused() const { return focused_; }
    void SetFocused(bool focused);

    // Later-created buttons are drawn later, so among overlapping ones they are on top.
    uint64_t creationIndex() const { return creationIndex_; }
    // Every live button of every host, in no particular order (hit-testing reads this list
    // instead of searching the scene every frame).
    static const std::vector<Button*>& Live();

private:
    void Unlist();
    void ApplyLook();
    uint64_t creationIndex_;
    size_t liveIndex_ = SIZE_MAX;  // position in the live list, SIZE_MAX when absent
    bool hovered_ = false, pressed_ = false, focused_ = false;
};

}  // namespace platform
