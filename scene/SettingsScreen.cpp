#include "scene/SettingsScreen.h"

#include "game/frontend/SettingsPanel.h"
#include "scene/ScreenKit.h"

namespace scene {

using namespace kit;

namespace {

// Eight rows, a title and two buttons in a panel that fits above the banner's strip.
constexpr float kRowTop = 180;
constexpr float kRowStep = 52;
constexpr float kValueX = 210;  // the centre of a row's value, right of its caption

void Caption(Scene& s, Transform* p, int row, const char* text) {
    auto& t = Label(s, std::string("txt-settings-caption-") + std::to_string(row), p,
                    {-210, kRowTop - kRowStep * static_cast<float>(row)}, text, 28, kSoft, 380);
    t.alignment = platform::TextAnchor::Left;
}

// A value between a minus and a plus button.
void Stepper(Scene& s, Transform* p, int row, const std::string& what, const char* caption) {
    Caption(s, p, row, caption);
    float y = kRowTop - kRowStep * static_cast<float>(row);
    TextButton(s, "btn-settings-" + what + "-down", p, {kValueX - 110, y}, {64, 46}, "-", kButtonQuiet, 32);
    Label(s, "txt-settings-" + what, p, {kValueX, y}, "", 28, Color::white(), 140);
    TextButton(s, "btn-settings-" + what + "-up", p, {kValueX + 110, y}, {64, 46}, "+", kButtonQuiet, 32);
}

// A button whose own label shows the value (a toggle, or the keys of an action).
void ValueButton(Scene& s, Transform* p, int row, const std::string& id, const std::string& label,
                 const char* caption, float width) {
    Caption(s, p, row, caption);
    float y = kRowTop - kRowStep * static_cast<float>(row);
    GameObject& b = TextButton(s, id, p, {kValueX, y}, {width, 46}, "", kButtonQuiet, 24);
    Label(s, label, &b.transform(), {0, 0}, "", 24, Color::white(), width);
}

}  // namespace

GameObject& BuildSettingsScreen(Scene& s, Transform* canvas) {
    Transform& screen = Screen(s, "GUISettings", canvas, kDim);
    GameObject& panel = Panel(s, "settings-panel", &screen, {0, 0}, {860, 604});
    Transform* p = &panel.transform();
    Label(s, "txtSettingsTitle", p, {0, 248}, "SETTINGS", 50, kTitle);
    Stepper(s, p, 0, "music", "Music volume");
    Stepper(s, p, 1, "effects", "Effects volume");
    ValueButton(s, p, 2, "btn-settings-fullscreen", "txt-settings-fullscreen", "Fullscreen", 160);
    Stepper(s, p, 3, "offset", "Audio offset");
    ValueButton(s, p, 4, "btn-settings-flashing", "txt-settings-flashing", "Reduce flashing", 160);
    ValueButton(s, p, 5, "btn-settings-key-jump", "txt-settings-key-jump", "Jump keys", 330);
    ValueButton(s, p, 6, "btn-settings-key-pause", "txt-settings-key-pause", "Pause keys", 330);
    ValueButton(s, p, 7, "btn-settings-key-mute", "txt-settings-key-mute", "Music mute key", 330);
    // The middle of the bottom row is the daily server's button, when the game has one (DailyScreens).
    TextButton(s, "btn-settings-keys-reset", p, {-270, -246}, {240, 60}, "RESET KEYS", kButtonQuiet, 26);
    TextButton(s, "btn-settings-close", p, {270, -246}, {240, 60}, "DONE", kButtonGo, 30);
    screen.gameObject().AddComponent<game::SettingsPanel>();
    return screen.gameObject();
}

GameObject& BuildFocusRing(Scene& s, Transform* canvas) {
    GameObject& ring = s.CreateObject("focus-ring", canvas);
    ring.AddComponent<UiRect>();
    constexpr float kThick = 5;  // reference pixels: reads at 720 lines and still at 360
    struct Bar {
        Vec2 min, max, pivot, size;
    };
    const Bar bars[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {0, kThick}},
                        {{0, 0}, {1, 0}, {0.5f, 0}, {0, kThick}},
                        {{0, 0}, {0, 1}, {0, 0.5f}, {kThick, 0}},
                        {{1, 0}, {1, 1}, {1, 0.5f}, {kThick, 0}}};
    for (const Bar& b : bars) {
        GameObject& bar = s.CreateObject("focus-ring-bar", &ring.transform());
        auto& r = bar.AddComponent<UiRect>();
        r.anchorMin = b.min;
        r.anchorMax = b.max;
        r.pivot = b.pivot;
        r.sizeDelta = b.size;
        // Warm white over every screen's colours, dark pink and green buttons alike.
        Drawn<platform::UiImage>(bar).color = Color::Hex(0xfff6c8);
    }
    ring.SetActive(false);
    return ring;
}

}  // namespace scene
