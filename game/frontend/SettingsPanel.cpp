/*
 * Edits the GameSettings owned by InputControl and mirrors them in the screen's labels. A button
 * identifier comes in through OnButton, which changes one setting, saves and calls Refresh.
 * Binding a key takes two steps that share `waiting_`: OnButton stores the action there, and
 * CaptureKey later takes the key, clears the wait and saves. Awake has to look up the labels
 * first, as Refresh skips those it does not have.
 */
#include "game/frontend/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/frontend/InputControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/input/Keys.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
using Action = KeyBindings::Action;

// Searches depth first below `root`, whose own name is not tested. A child with the right name but
// no Text ends the search at its level with null; the levels above go on with their next child.
platform::Text* TextIn(platform::GameObject& root, std::string_view name) {
    for (platform::Transform* c : root.transform().children()) {
        if (c->gameObject().name() == name) return c->gameObject().GetComponent<platform::Text>();
        if (platform::Text* t = TextIn(c->gameObject(), name)) return t;
    }
    return nullptr;
}

// Rounded rather than cut off, so a float just under a whole percent does not show one less.
std::string Percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

// Volumes move on a grid of tenths, so that ten steps from anywhere reach silence exactly.
float Step(float v, float by) {
    // A stored 0.73 stepped down gives 0.63, then 6.3, rounded to 6, so 0.6. The clamp holds the
    // ends at 0 and 1.
    return std::clamp(std::round((v + by) * 10.0f) / 10.0f, 0.0f, 1.0f);
}
}  // namespace

void SettingsPanel::Awake() {
    platform::GameObject& o = gameObject();
    txtMusic.Reset(TextIn(o, "txt-settings-music"));
    txtEffects.Reset(TextIn(o, "txt-settings-effects"));
    txtFullscreen.Reset(TextIn(o, "txt-settings-fullscreen"));
    txtOffset.Reset(TextIn(o, "txt-settings-offset"));
    txtFlashing.Reset(TextIn(o, "txt-settings-flashing"));
    txtKeys[0].Reset(TextIn(o, "txt-settings-key-jump"));
    txtKeys[1].Reset(TextIn(o, "txt-settings-key-pause"));
    txtKeys[2].Reset(TextIn(o, "txt-settings-key-mute"));
}

void SettingsPanel::OnEnable() {
    // A wait left over from the last visit must not catch a key now.
    waiting_ = -1;
    // F11 may have changed the window since: the screen shows the window as it is.
    const auto* renderer = platform::Host::Current().GetService<platform::Renderer>();
    if (InputControl* input = InputControl::instance(); input && renderer && renderer->hasWindow())
        input->settings().fullscreen = renderer->fullscreen();
    Refresh();
}

void SettingsPanel::OnButton(std::string_view id) {
    InputControl* input = InputControl::instance();
    if (!input) return;
    GameSettings& s = input->settings();
    // Pressing another button gives up a pending wait; the key buttons below set it anew.
    waiting_ = -1;
    if (id == "btn-settings-music-down") {
        s.musicVolume = Step(s.musicVolume, -VOLUME_STEP);
    } else if (id == "btn-settings-music-up") {
        s.musicVolume = Step(s.musicVolume, VOLUME_STEP);
    } else if (id == "btn-settings-effects-down") {
        s.effectsVolume = Step(s.effectsVolume, -VOLUME_STEP);
    } else if (id == "btn-settings-effects-up") {
        s.effectsVolume = Step(s.effectsVolume, VOLUME_STEP);
    } else if (id == "btn-settings-fullscreen") {
        s.fullscreen = !s.fullscreen;
    } else if (id == "btn-settings-offset-down") {
        // Stops at the limit: an offset less than one step away from it lands exactly on it.
        s.audioOffsetMs = std::max(s.audioOffsetMs - OFFSET_STEP_MS, -GameSettings::kMaxOffsetMs);
    } else if (id == "btn-settings-offset-up") {
        s.audioOffsetMs = std::min(s.audioOffsetMs + OFFSET_STEP_MS, GameSettings::kMaxOffsetMs);
    } else if (id == "btn-settings-flashing") {
        s.reduceFlashing = !s.reduceFlashing;
    } else if (id == "btn-settings-key-jump") {
        // The action's number is also its index in txtKeys, which is how Refresh finds the label
        // for the prompt.
        waiting_ = static_cast<int>(Action::Jump);
    } else if (id == "btn-settings-key-pause") {
        waiting_ = static_cast<int>(Action::Pause);
    } else if (id == "btn-settings-key-mute") {
        waiting_ = static_cast<int>(Action::Mute);
    } else if (id == "btn-settings-keys-reset") {
        s.keys.ResetAll();
    } else {
        // An unknown identifier changes no setting, so nothing is saved.
        return;
    }
    // A key button has changed no setting yet; CaptureKey saves once the key is known.
    if (waiting_ < 0) input->SaveSettings();
    Refresh();
}

void SettingsPanel::CaptureKey(int key) {
    int action = waiting_;
    // Cleared before Refresh, so the label goes back from the prompt to the key names even when
    // nothing was bound.
    waiting_ = -1;
    InputControl* input = InputControl::instance();
    // Escape ends the wait, so it cannot be bound from this screen.
    if (input && action >= 0 && key != platform::Key::Escape) {
        // The one-key list replaces the action's whole list: jump on Space and W, rebound to J,
        // answers to J alone.
        input->settings().keys.Set(static_cast<Action>(action), {key});
        input->SaveSettings();
        platform::Trace::Current().Emit(
            "key-bound",
            {{"action", KeyBindings::Name(static_cast<Action>(action))}, {"key", platform::KeyName(key)}});
    }
    Refresh();
}

void SettingsPanel::Refresh() {
    InputControl* input = InputControl::instance();
    if (!input) return;
    const GameSettings& s = input->settings();
    if (txtMusic) txtMusic->text = Percent(s.musicVolume);
    if (txtEffects) txtEffects->text = Percent(s.effectsVolume);
    if (txtFullscreen) txtFullscreen->text = s.fullscreen ? "ON" : "OFF";
    // Positive offsets get a plus sign, negative ones bring their own minus, and zero stays bare:
    // "+20 ms", "-20 ms", "0 ms".
    if (txtOffset)
        txtOffset->text = (s.audioOffsetMs > 0 ? "+" : "") + std::to_string(s.audioOffsetMs) + " ms";
    if (txtFlashing) txtFlashing->text = s.reduceFlashing ? "ON" : "OFF";
    for (int a = 0; a < KeyBindings::kActions; ++a)
        if (txtKeys[a])
            txtKeys[a]->text = waiting_ == a ? "PRESS A KEY" : s.keys.Describe(static_cast<Action>(a));
}

}  // namespace game
