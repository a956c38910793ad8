#pragma once
// Fades a screen in each time it is shown and, on the message "Hide", fades it out and then
// hides it. The first enabling is the scene starting, not a showing, so it does not fade.
// The fades run in real time: the pause screen fades in after the game time has stopped.

#include <string_view>

#include "platform/core/Host.h"

namespace platform {
class CanvasGroup;
}

namespace game {

class CanvasTransition : public platform::ComponentT<CanvasTransition> {
public:
    static constexpr float DURATION = 0.3f;

    platform::Ref<platform::CanvasGroup> canvas;  // the group on this object, taken at creation
    bool flagIn = false;                          // the first enabling has happened

    void Awake() override;
    void OnEnable() override;
    void OnMessage(std::string_view name) override;
    void Remap(platform::ReferenceMap& map) override;

    // Fades out, then hides this object; a showing in between does not stop it.
    void Hide();

private:
    void OnHide();
};

}  // namespace game
