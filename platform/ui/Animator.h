#pragma once
// The animation controller of a UI panel: named states (where the panel sits, how opaque it
// is, whether it is shown) and named triggers that move it from any state to another over a
// time, as a layout editor's state machine would. It drives the UiRect, the CanvasGroup and
// the active flag of its own object.
//
//     anim.states = {{"hidden", {0, -720}, 0, false}, {"shown", {0, 0}, 1, true}};
//     anim.transitions = {{"showing", "shown", 0.35f}, {"hiding", "hidden", 0.3f, Ease::InCubic}};
//     anim.SetTrigger("showing");

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace platform {

class Animator : public ComponentT<Animator> {
public:
    struct State {
        std::string name;
        Vec2 anchoredPosition{};
        float alpha = 1;
        bool visible = true;  // false: the object is hidden once the move there ends
    };
    struct Transition {
        std::string trigger;
        std::string to;  // a state's name
        float duration = 0.3f;
        Ease ease = Ease::OutCubic;
    };

    // --- Settings (scene) ---
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string entryState;  // taken without motion before the first frame; empty: the first state

    // --- Hooks ---
    void Start() override;

    // Moves to the trigger's state (the object is shown first when it goes to a visible state).
    // A trigger no transition answers changes nothing and returns false. Works while the
    // object is hidden, which is how a hidden panel is brought in.
    bool SetTrigger(std::string_view trigger);
    // The state last entered or being moved to; empty before the first.
    const std::string& state() const { return state_; }
    // Jumps to a state at once (no motion).
    void Jump(std::string_view state);

private:
    const State* Find(std::string_view name) const;
    void Apply(const State& s, float t, Vec2 fromPos, float fromAlpha);
    std::string state_;
};

}  // namespace platform
