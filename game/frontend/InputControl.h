#pragma once
// Keys and gamepad buttons for the whole game, and the player's settings at run time.
//
// In a run (the HUD the only screen with buttons) the jump keys and the pad's A are touches.
// On every other screen the arrows and the d-pad move a focus over the buttons a pointer could
// press, drawn as a ring around the focused one, and Enter or A presses it (with nothing
// focused, the screen's first button); in a picker, up and down go through its list. The
// pause keys and the pad's Start open and close the pause screen; on a panel (settings, a
// picker, information) they go back, and Escape on the title screen quits. The mute key
// toggles the music mute. A lost window focus in a live run opens the pause screen and holds
// the audio until the pause screen closes.
//
// While a full-screen ad is up (or asked for and about to open) keys and pad buttons go to the
// ad alone: Escape or B closes it once it may close; nothing else happens.
//
// The engine's KeyInput hands each frame's keys here before any component's frame step, so a
// key's touch is seen by the game exactly as a pointer's is.

#include <string>

#include "game/frontend/GameSettings.h"
#include "platform/core/Host.h"

namespace platform {
class Button;
class KeyInput;
}  // namespace platform

namespace game {

class SettingsPanel;

class InputControl : public platform::ComponentT<InputControl> {
public:
    static inline platform::Ref<InputControl> _instance;
    // The stored fullscreen setting has been given to the window: later loads of the scene
    // (every run) leave the window as the player has it, F11 included.
    static inline bool windowApplied = false;
    static InputControl* instance();

    // --- Settings (scene) ---
    platform::Ref<platform::GameObject> focusRing;  // four bars around the focused button

    // --- Hooks ---
    // Reads the settings from the preference file and applies them.
    void Awake() override;
    // Keeps the focus on a pressable button, draws the ring, lets the audio go once the pause
    // screen has closed.
    void LateUpdate() override;

    // --- Operations ---
    // The frame's keys, pad buttons and focus change (from the KeyInput service).
    void OnFrameInput(platform::Host& host, platform::KeyInput& keys);
    GameSettings& settings() { return settings_; }
    // Writes the settings to the preference file and applies them.
    void SaveSettings();
    // The focused button, or null.
    platform::Button* focused() const;
    // True on a screen with buttons other than the HUD's.
    bool InMenu(platform::Host& host) const;
    // A full-screen ad is up or on its way: it takes every key and pad button.
    static bool AdOnScreen();

private:
    void OnKey(platform::Host& host, platform::KeyInput& keys, int key);
    void OnPad(platform::Host& host, platform::KeyInput& keys, platform::PadButton button);
    void OnWheel(platform::Host& host, int notches);
    void OnFocusLost();
    void Move(platform::Host& host, int dx, int dy);
    void Vertical(platform::Host& host, int dy);
    void PressFocused(platform::Host& host);
    // The pause keys: back out of a panel, or pause and resume; `quitOnTitle` for Escape.
    void PauseOrBack(platform::Host& host, bool quitOnTitle);
    void ToggleMusicMute();
    void DrawRing(platform::Host& host);
    SettingsPanel* Settings() const;

    GameSettings settings_;
    platform::Ref<platform::Button> focus_;
    bool keyboardMode_ = false;     // the player steers with keys or a pad: the ring shows
    platform::Vec2 lastPointer_{};  // a mouse that moves takes the ring away
};

}  // namespace game
