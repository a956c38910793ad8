#pragma once
// The settings screen's controls: music and effects volume, fullscreen, the audio offset,
// reduced flashing and the keys of jump, pause and mute. Every change is applied and written
// to the preference file at once. A key button waits for the next key pressed and binds the
// action to it alone (Escape gives up waiting); "reset keys" brings back every default.
//
// Its buttons report "btn-settings-..." identifiers to the GUI manager, which hands them here.

#include <string_view>

#include "platform/core/Host.h"

namespace platform {
class Text;
}

namespace game {

class SettingsPanel : public platform::ComponentT<SettingsPanel> {
public:
    static constexpr float VOLUME_STEP = 0.1f;
    static constexpr int OFFSET_STEP_MS = 10;

    // --- Looked up at creation among the descendants, by name ---
    platform::Ref<platform::Text> txtMusic;       // "txt-settings-music"
    platform::Ref<platform::Text> txtEffects;     // "txt-settings-effects"
    platform::Ref<platform::Text> txtFullscreen;  // "txt-settings-fullscreen"
    platform::Ref<platform::Text> txtOffset;      // "txt-settings-offset"
    platform::Ref<platform::Text> txtFlashing;    // "txt-settings-flashing"
    platform::Ref<platform::Text> txtKeys[3];     // "txt-settings-key-jump", "-pause", "-mute"

    void Awake() override;
    // Shows the values as they are now (a key bound meanwhile, F11's fullscreen).
    void OnEnable() override;

    void OnButton(std::string_view id);
    bool waitingForKey() const { return waiting_ >= 0; }
    void CaptureKey(int key);
    void Refresh();

private:
    int waiting_ = -1;  // the action whose key is awaited, or -1
};

}  // namespace game
