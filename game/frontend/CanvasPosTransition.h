#pragma once
// Slides a panel between a hidden and a shown anchored position (the unlocked notice). The
// panel is hidden from creation until the first Show.

#include "platform/core/Host.h"

namespace platform {
class UiRect;
}

namespace game {

class CanvasPosTransition : public platform::ComponentT<CanvasPosTransition> {
public:
    static constexpr float DURATION = 0.3f;

    // --- Settings (scene) ---
    platform::Vec2 pos_show{};
    platform::Vec2 pos_hide{};
    platform::Ref<platform::UiRect> rect;  // the panel that moves; its object is shown and hidden
    bool flagIn = false;                   // kept with the panel's data; nothing reads it

    void Awake() override;
    void Remap(platform::ReferenceMap& map) override;

    // Shows the panel and moves it from wherever it is to pos_show.
    void Show();
    // Moves the panel to pos_hide, then hides it (also when it is hidden already).
    void Hide();

private:
    void OnHide();
};

}  // namespace game
