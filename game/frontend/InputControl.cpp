/*
 * Turns each frame's keys, pad buttons and wheel into touches for the run, or into focus moves and
 * button presses on the other screens. OnFrameInput routes the input: a full-screen ad comes
 * first, then a settings panel waiting for a key, then the menu keys, then the player's bindings.
 * LateUpdate settles what the frame changed: it releases the held audio, moves or drops a focus
 * whose button can no longer be pressed, and redraws the ring. Both halves share the focused
 * button and the flag that says the player steers by keys.
 */
#include "game/frontend/InputControl.h"

#include <algorithm>
#include <cmath>

#include "game/ads/AdsManager.h"
#include "game/flow/FindOnce.h"
#include "game/flow/GameManager.h"
#include "game/frontend/GuiManager.h"
#include "game/frontend/SettingsPanel.h"
#include "game/frontend/VerticalImageSlider.h"
#include "game/frontend/VerticalSongSlider.h"
#include "game/music/SoundManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/input/KeyInput.h"
#include "platform/input/Keys.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {

using platform::Button;
namespace Key = platform::Key;
using platform::PadButton;
using Action = KeyBindings::Action;

// The walk starts at the object itself, so the root counts as being under itself.
bool Under(const platform::GameObject& o, const platform::GameObject* root) {
    for (const platform::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

// The buttons the focus moves over: what a pointer could press, the HUD's left out (in a run
// the keys play; they do not steer).
std::vector<Button*> MenuButtons(platform::Host& host) {
    std::vector<Button*> all = platform::UiInput::Reachable(host);
    GuiManager* gui = GuiManager::instance();
    const platform::GameObject* hud = gui ? gui->gameHUD.get() : nullptr;
    // Without a manager or a HUD nothing is left out, and any reachable button then makes the
    // screen count as a menu.
    if (!hud) return all;
    std::vector<Button*> out;
    for (Button* b : all)
        if (!Under(b->gameObject(), hud)) out.push_back(b);
    return out;
}

// Press a button the way a pointer would: reported by identifier, then its own listeners.
void Press(platform::Host& host, Button& b) {
    if (auto* ui = host.GetService<platform::UiInput>()) ui->Press(b);
}

// The order of the identifiers decides, not that of the buttons: the first identifier with a
// reachable button wins. Callers also use a match as the sign that the screen owning that button
// is open.
Button* FindReachable(platform::Host& host, std::initializer_list<const char*> ids) {
    std::vector<Button*> reach = platform::UiInput::Reachable(host);
    for (const char* id : ids)
        for (Button* b : reach)
            if (b->id == id) return b;
    return nullptr;
}

platform::Mixer* Mixer() {
    auto* audio = platform::AudioEngine::Find();
    return audio ? &audio->mixer() : nullptr;
}

}  // namespace

// Either answer is enough. The network reports an ad that is showing, while the ads manager can
// already be busy with one that has yet to open.
bool InputControl::AdOnScreen() {
    auto* network = platform::ads::AdNetwork::Find();
    if (network && network->fullScreenShowing()) return true;
    AdsManager* ads = AdsManager::instance();
    return ads && ads->FullScreenBusy();
}

InputControl* InputControl::instance() {
    return FindOnce(_instance);
}

void InputControl::Awake() {
    settings_.Load(platform::Host::Current().prefs());
    // The flag has to be read before it is set: with these two lines swapped, the stored window
    // setting would not be given to the window even on the first load.
    settings_.Apply(!windowApplied);
    windowApplied = true;
}

void InputControl::SaveSettings() {
    platform::Prefs& prefs = platform::Host::Current().prefs();
    settings_.Store(prefs);
    prefs.Save();
    settings_.Apply();
}

Button* InputControl::focused() const {
    return focus_.get();
}

bool InputControl::InMenu(platform::Host& host) const {
    return !MenuButtons(host).empty();
}

SettingsPanel* InputControl::Settings() const {
    GuiManager* gui = GuiManager::instance();
    // The settings screen is optional in the scene, so callers must expect null here.
    return gui && gui->settingsGUI ? gui->settingsGUI->GetComponent<SettingsPanel>() : nullptr;
}

// --- Input of the frame ---

void InputControl::OnFrameInput(platform::Host& host, platform::KeyInput& keys) {
    platform::PointerState& p = host.pointer();
    // Handled ahead of the ad check, so a live run is paused even if the window loses its focus
    // while an ad is up.
    if (p.focusLost) OnFocusLost();
    if (AdOnScreen()) {
        // The ad has the keys and the pad: Escape or B closes it once it may close (and once
        // it has been up long enough that the press was meant for it); nothing reaches the game.
        auto* network = platform::ads::AdNetwork::Find();
        bool close = std::find(p.keysDown.begin(), p.keysDown.end(), Key::Escape) != p.keysDown.end() ||
                     std::find(p.padDown.begin(), p.padDown.end(), PadButton::B) != p.padDown.end();
        if (close && network && network->fullScreenShowing()) network->CloseShowing();
        return;
    }
    // OnKey looks at the screen afresh for each key, so a key that opens or closes a screen
    // changes how the next one in the same frame is read.
    for (int key : p.keysDown) OnKey(host, keys, key);
    for (PadButton b : p.padDown) OnPad(host, keys, b);
    // The wheel goes through an open picker's list, a row a notch: up the wheel, up the list.
    if (p.wheel != 0) OnWheel(host, static_cast<int>(p.wheel));
}

void InputControl::OnWheel(platform::Host& host, int notches) {
    GuiManager* gui = GuiManager::instance();
    VerticalSlider* list = nullptr;
    if (gui && FindReachable(host, {"btn-panel-songs-close"})) list = gui->songsGUISlider.get();
    if (gui && FindReachable(host, {"btn-panel-skins-close"})) list = gui->skinsGUISlider.get();
    // Step counts down the list while the wheel counts up, hence the sign: two notches up become
    // Step(-2).
    if (list) list->Step(-notches);
}

void InputControl::OnKey(platform::Host& host, platform::KeyInput& keys, int key) {
    // This test stands before all others so that a key being chosen for a binding is only
    // captured. Otherwise Escape would close the panel and an arrow would move the focus.
    if (SettingsPanel* panel = Settings(); panel && panel->waitingForKey()) {
        panel->CaptureKey(key);
        return;
    }
    // Arrows and Enter are used up here, ahead of the bindings, because Up and Return are also
    // default jump keys. Keys not listed fall through, so pause and mute work in menus too.
    if (InMenu(host)) {
        switch (key) {
            case Key::Up:
                return Vertical(host, -1);
            case Key::Down:
                return Vertical(host, 1);
            case Key::Left:
                return Move(host, -1, 0);
            case Key::Right:
                return Move(host, 1, 0);
            case Key::Return:
            case Key::KeypadEnter:
                return PressFocused(host);
            default:
                break;
        }
    }
    const KeyBindings& b = settings_.keys;
    // A key bound to several actions does only the first one in this order: pause, mute, jump. The
    // flag is true for Escape alone, so P goes back or pauses but does not quit on the title
    // screen.
    if (b.Is(Action::Pause, key)) return PauseOrBack(host, key == Key::Escape);
    if (b.Is(Action::Mute, key)) return ToggleMusicMute();
    // Space and W get this far in a menu; the second test keeps them from becoming touches there.
    if (b.Is(Action::Jump, key) && !InMenu(host)) keys.Touch(host, key);
}

void InputControl::OnPad(platform::Host& host, platform::KeyInput& keys, PadButton button) {
    // The screen is judged once, before the button acts. A presses or jumps by it, and B and the
    // d-pad do nothing in a run, while Start is passed on in both cases.
    bool menu = InMenu(host);
    switch (button) {
        case PadButton::A:
            if (menu) {
                PressFocused(host);
            } else {
                keys.Touch(host);
            }
            break;
        case PadButton::Start:
            PauseOrBack(host, false);
            break;
        case PadButton::B:
            if (menu) PauseOrBack(host, false);
            break;
        case PadButton::DpadUp:
            if (menu) Vertical(host, -1);
            break;
        case PadButton::DpadDown:
            if (menu) Vertical(host, 1);
            break;
        case PadButton::DpadLeft:
            if (menu) Move(host, -1, 0);
            break;
        case PadButton::DpadRight:
            if (menu) Move(host, 1, 0);
            break;
        default:
            break;
    }
}

void InputControl::OnFocusLost() {
    GameManager* gm = GameManager::instance();
    GuiManager* gui = GuiManager::instance();
    if (!gm || !gui || !gm->running() || GuiManager::isPauseShow) return;
    platform::Trace::Current().Emit("focus-lost", {});
    gui->ShowPause(true);
    // The mixer is held on top of the pause screen. Nothing here releases it: LateUpdate does so
    // as soon as isPauseShow is false, so that flag has to be up before LateUpdate next runs.
    if (platform::Mixer* m = Mixer()) m->SetPaused(true);
}

// --- Focus ---

void InputControl::Move(platform::Host& host, int dx, int dy) {
    std::vector<Button*> among = MenuButtons(host);
    // A focused button that is no longer among the pressable ones counts as no focus, so the
    // search begins at the first button instead of at a place on a screen that has gone.
    Button* from =
        focus_ && std::find(among.begin(), among.end(), focus_.get()) != among.end() ? focus_.get() : nullptr;
    // The first key shows the ring on the screen's first button; later ones move it.
    Button* to = !keyboardMode_ || !from ? platform::UiInput::Nearest(host, among, nullptr, 0, 0)
                                         : platform::UiInput::Nearest(host, among, from, dx, dy);
    keyboardMode_ = true;
    // With nowhere to go the old focus stays as it is, though keyboard mode is already on.
    if (!to) return;
    if (Button* old = focus_.get(); old && old != to) old->SetFocused(false);
    focus_.Reset(to);
    to->SetFocused(true);
    DrawRing(host);
}

// In an open picker, up and down go through its list; its buttons are side by side.
void InputControl::Vertical(platform::Host& host, int dy) {
    GuiManager* gui = GuiManager::instance();
    VerticalSlider* list = nullptr;
    if (gui && FindReachable(host, {"btn-panel-songs-close"})) list = gui->songsGUISlider.get();
    if (gui && FindReachable(host, {"btn-panel-skins-close"})) list = gui->skinsGUISlider.get();
    if (!list) return Move(host, 0, dy);
    list->Step(dy);
    if (!focus_) Move(host, 0, 0);  // the ring shows where Enter goes
}

void InputControl::PressFocused(platform::Host& host) {
    std::vector<Button*> among = MenuButtons(host);
    // The screen may have changed since LateUpdate last checked the focus, so it is checked again:
    // a stale button is not pressed, and the first one on the screen takes its place.
    Button* target = focus_ && std::find(among.begin(), among.end(), focus_.get()) != among.end()
                         ? focus_.get()
                         : (among.empty() ? nullptr : among.front());
    if (target) Press(host, *target);
}

void InputControl::PauseOrBack(platform::Host& host, bool quitOnTitle) {
    // A panel closes by its own close button, so it closes exactly as a click would close it.
    if (Button* close = FindReachable(host, {"btn-settings-close", "btn-panel-songs-close",
                                             "btn-panel-skins-close", "btn-info-close", "btnPauseResume"})) {
        Press(host, *close);
        return;
    }
    GuiManager* gui = GuiManager::instance();
    if (gui && gui->screen() == "portada") {
        if (quitOnTitle) host.pointer().quitRequested = true;
        return;
    }
    // Pausing needs the HUD's pause button to be reachable, so a key cannot pause where a pointer
    // could not.
    if (Button* pause = FindReachable(host, {"btnHudPause"})) Press(host, *pause);
}

void InputControl::ToggleMusicMute() {
    SoundManager* sound = SoundManager::instance();
    if (!sound) return;
    sound->MuteMusic(!sound->isMusicMute());
    // The mute was changed behind the screens' back, so the manager is told to bring its display
    // in line.
    if (GuiManager* gui = GuiManager::instance()) gui->EvalMuteState();
}

// --- Every frame ---

void InputControl::LateUpdate() {
    platform::Host& host = platform::Host::Current();
    if (platform::Mixer* m = Mixer(); m && m->paused() && !GuiManager::isPauseShow) m->SetPaused(false);
    const platform::PointerState& p = host.pointer();
    // Touches made by keys also appear as a pressed pointer. They are excepted, or playing by keys
    // would end keyboard mode by itself.
    if (p.position != lastPointer_ || (p.pressed && !p.pressedByKey)) keyboardMode_ = false;
    lastPointer_ = p.position;
    if (focus_) {
        std::vector<Button*> among = MenuButtons(host);
        if (std::find(among.begin(), among.end(), focus_.get()) == among.end()) {
            focus_->SetFocused(false);
            focus_.Reset(nullptr);
            // The screen changed under the focus: a key player finds it on the new screen's first button.
            if (keyboardMode_ && !among.empty()) {
                focus_.Reset(among.front());
                focus_->SetFocused(true);
            }
        }
    }
    // A pointer player keeps no hidden focus: focused() gives null, and the next arrow key starts
    // at the screen's first button.
    if (focus_ && !keyboardMode_) {
        focus_->SetFocused(false);
        focus_.Reset(nullptr);
    }
    DrawRing(host);
}

void InputControl::DrawRing(platform::Host& host) {
    if (!focusRing) return;
    Button* b = focus_.get();
    bool show = b && keyboardMode_;
    if (focusRing->activeSelf() != show) focusRing->SetActive(show);
    if (!show) return;
    const platform::Renderer* renderer = host.GetService<platform::Renderer>();
    int w = renderer ? renderer->width() : 1280, h = renderer ? renderer->height() : 720;
    platform::ScreenRect r = b->gameObject().GetComponent<platform::UiRect>()->Resolve(w, h);
    float s = platform::CanvasScale(w, h);
    constexpr float kMargin = 7;  // reference pixels between the button and the ring
    // Resolve answers in screen pixels, and dividing by the canvas scale gives reference pixels.
    // At scale 2, a button at 200, 100 sized 300 by 80 gets a ring at 93, -43 sized 164 by 54. The
    // y is negated because the ring hangs from the top left corner.
    auto* ring = focusRing->GetComponent<platform::UiRect>();
    ring->Anchor({0, 1});
    ring->anchoredPosition = {r.x / s - kMargin, -(r.y / s - kMargin)};
    ring->sizeDelta = {r.w / s + 2 * kMargin, r.h / s + 2 * kMargin};
    // Drawn with the focused button's screen, just above it; it breathes so it reads on any colour.
    const platform::UiImage* image = b->gameObject().GetComponent<platform::UiImage>();
    int order = image ? image->sortingOrder : 0;
    // The opacity swings between 0.5 and 1, about once a second. Only alpha is written below, so
    // the bars keep their own colour.
    float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(host.time().realtime) * 6.0f);
    for (platform::Transform* c : focusRing->transform().children())
        if (auto* bar = c->gameObject().GetComponent<platform::UiImage>()) {
            bar->sortingOrder = order;
            bar->color.a = pulse;
        }
}

}  // namespace game
