#pragma once
// The countdown bar of the continue offer: each time the offer is shown it slides its own
// width to the left over DURATION seconds of game time and, when it has run out, declines
// the offer with "btn-continue-close". The first enabling is the scene starting: no count.

#include "platform/core/Host.h"

namespace platform {
class UiRect;
}

namespace game {

class ContinueBar : public platform::ComponentT<ContinueBar> {
public:
    // Long enough to read the offer and reach a button, short enough to keep the run's pace.
    static constexpr float DURATION = 5.0f;

    platform::Ref<platform::UiRect> rect;  // the bar's own rectangle, taken at creation
    bool flagIn = false;                   // the first enabling has happened
    float t = 0;                           // progress: 0 full, 1 run out
    platform::Vec2 v{};                    // current anchored position
    platform::Vec2 v0{};                   // start: in full view
    platform::Vec2 v1{};                   // end: its own width to the left
    bool counting = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Remap(platform::ReferenceMap& map) override;

    void StopCount() { counting = false; }
};

}  // namespace game
