#include "scene/Screens.h"

#include <string>

#include "platform/core/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "scene/PickerScreens.h"

namespace scene {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::UiRect;
using platform::Vec2;

// The interface's palette: the night of the level with warm highlights.
constexpr Color kPanel = Color::Hex(0x140c33, 0.86f);
constexpr Color kDim = Color::Hex(0x05030f, 0.55f);
constexpr Color kTitle = Color::Hex(0xffe9a6);
constexpr Color kSoft = Color::Hex(0xc9c4ff);
constexpr Color kButton = Color::Hex(0xff3d8b);
constexpr Color kButtonQuiet = Color::Hex(0x3b2d7a);

GameObject& Rect(Scene& s, const std::string& name, platform::Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = s.CreateObject(name, parent);
    auto& r = o.AddComponent<UiRect>();
    r.Anchor(anchor);
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

GameObject& FullScreen(Scene& s, const std::string& name, platform::Transform* parent) {
    GameObject& o = s.CreateObject(name, parent);
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    return o;
}

platform::Text& Label(Scene& s, const std::string& name, platform::Transform* parent, Vec2 pos, const std::string& text,
                      float size, Color color) {
    GameObject& o = Rect(s, name, parent, {0.5f, 0.5f}, pos, {1000, size * 1.4f});
    auto& t = o.AddComponent<platform::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    return t;
}

void ButtonWithLabel(Scene& s, const std::string& id, platform::Transform* parent, Vec2 pos, Vec2 size,
                     const std::string& text, Color color) {
    GameObject& b = Rect(s, id, parent, {0.5f, 0.5f}, pos, size);
    b.AddComponent<platform::UiImage>().color = color;
    b.AddComponent<platform::Button>().id = id;
    auto& t = Label(s, id + "-label", &b.transform(), {0, 0}, text, 30, Color::white());
    t.sortingOrder = 1;
}

platform::Transform& Screen(Scene& s, const std::string& name, platform::Transform* canvas, Color backdrop) {
    GameObject& screen = FullScreen(s, name, canvas);
    screen.AddComponent<platform::CanvasGroup>();
    if (backdrop.a > 0) screen.AddComponent<platform::UiImage>().color = backdrop;
    return screen.transform();
}

}  // namespace

void BuildScreens(Scene& s) {
    platform::Transform* canvas = &FullScreen(s, "Canvas", nullptr).transform();

    platform::Transform& hud = Screen(s, "Hud", canvas, Color::clear());
    auto& score = Rect(s, "txtHudScore", &hud, {0.5f, 1}, {0, -16}, {400, 64}).AddComponent<platform::Text>();
    score.text = "0";
    score.fontSize = 48;
    score.color = kTitle;

    platform::Transform& preload = Screen(s, "Preload", canvas, Color::Hex(0x0b0820));
    Label(s, "txtPreload", &preload, {0, 0}, "loading", 36, kSoft);

    platform::Transform& portada = Screen(s, "Portada", canvas, kDim);
    Label(s, "txtPortadaTitle", &portada, {0, 150}, "TICLES", 120, kTitle);
    Label(s, "txtPortadaHint", &portada, {0, 60}, "one touch jumps every ball", 30, kSoft);
    ButtonWithLabel(s, "btnPortadaPlay", &portada, {0, -80}, {300, 90}, "PLAY", kButton);

    platform::Transform& offer = Screen(s, "Continue", canvas, kDim);
    GameObject& panel = Rect(s, "continuePanel", &offer, {0.5f, 0.5f}, {0, 0}, {620, 360});
    panel.AddComponent<platform::UiImage>().color = kPanel;
    Label(s, "txtContinueTitle", &panel.transform(), {0, 110}, "CONTINUE?", 56, kTitle);
    Label(s, "txtContinueLives", &panel.transform(), {0, 40}, "", 28, kSoft);
    ButtonWithLabel(s, "btn-continue-spend", &panel.transform(), {-140, -80}, {240, 80}, "use a life", kButton);
    // In the spend button's place when there is no life to spend: a rewarded ad pays for one.
    ButtonWithLabel(s, "btn-continue-watch", &panel.transform(), {-140, -80}, {240, 80}, "watch an ad", kButton);
    ButtonWithLabel(s, "btn-continue-close", &panel.transform(), {140, -80}, {240, 80}, "no thanks", kButtonQuiet);

    platform::Transform& over = Screen(s, "GameOver", canvas, kDim);
    GameObject& goPanel = Rect(s, "gameOverPanel", &over, {0.5f, 0.5f}, {0, 0}, {620, 420});
    goPanel.AddComponent<platform::UiImage>().color = kPanel;
    Label(s, "txtGoTitle", &goPanel.transform(), {0, 140}, "GAME OVER", 60, kTitle);
    Label(s, "txtGoScore", &goPanel.transform(), {0, 60}, "", 40, Color::white());
    Label(s, "txtGoBest", &goPanel.transform(), {0, 10}, "", 30, kSoft);
    Label(s, "txtGoNewBest", &goPanel.transform(), {0, -35}, "", 30, kButton);
    ButtonWithLabel(s, "btn-go-retry", &goPanel.transform(), {0, -120}, {280, 84}, "RETRY", kButton);
    ButtonWithLabel(s, "btn-continue", &goPanel.transform(), {225, -120}, {150, 84}, "+1 life", kButtonQuiet);

    // Last, so that they cover every other screen.
    BuildPickerScreens(s, *canvas);
}

}  // namespace scene
