#pragma once
// The parts every screen is built from: the interface's palette, labels, images, panels,
// buttons that report an identifier, and screens with their own band of sorting orders.

#include <memory>
#include <string>

#include "game/frontend/PichButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "scene/UiBuild.h"
#include "scene/art/ArtUi.h"

namespace scene::kit {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Transform;
using platform::UiRect;
using platform::Vec2;
using ui_art::Glyph;

// The interface's palette: the night of the level with warm highlights.
inline constexpr Color kPanel = Color::Hex(0x1a1042, 0.94f);
inline constexpr Color kPanelRim = Color::Hex(0x7d6bff, 0.8f);
inline constexpr Color kDim = Color::Hex(0x05030f, 0.62f);
inline constexpr Color kTitleDim = Color::Hex(0x05030f, 0.35f);
inline constexpr Color kTitle = Color::Hex(0xffe9a6);
inline constexpr Color kSoft = Color::Hex(0xc9c4ff);
inline constexpr Color kButton = Color::Hex(0xff3d8b);
inline constexpr Color kButtonGo = Color::Hex(0x2fd27a);
inline constexpr Color kButtonQuiet = Color::Hex(0x4a3a9a);
inline constexpr Color kButtonGold = Color::Hex(0xf2a91f);
inline constexpr Color kBar = Color::Hex(0xffd23d);
inline constexpr Color kTrack = Color::Hex(0x000000, 0.45f);

// The camera always shows the same 640-unit band, whatever the window's shape: the ceiling row
// fills its top 6.4 % and the floor row starts 12.8 % above its bottom. The HUD hangs from just
// below the ceiling; bottom controls stand on the floor.
inline constexpr float kBelowCeiling = 0.9f;
inline constexpr float kAboveFloor = 0.135f;

inline int order = 0;  // sorting order of the screen being built

template <class T>
inline T& Drawn(GameObject& o) {
    T& d = o.AddComponent<T>();
    d.sortingOrder = order;
    return d;
}

inline GameObject& FullScreen(Scene& s, const std::string& name, Transform* parent) {
    GameObject& o = s.CreateObject(name, parent);
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    return o;
}

inline platform::Text& Label(Scene& s, const std::string& name, Transform* parent, Vec2 pos,
                             const std::string& text, float size, Color color, float width = 1000) {
    GameObject& o = Rect(s, name, parent, {0.5f, 0.5f}, pos, {width, size * 1.4f});
    auto& t = Drawn<platform::Text>(o);
    t.text = text;
    t.fontSize = size;
    t.color = color;
    return t;
}

inline platform::UiImage& Image(GameObject& o, std::shared_ptr<platform::Sprite> sprite,
                                Color color = Color::white()) {
    auto& img = Drawn<platform::UiImage>(o);
    img.sprite = std::move(sprite);
    img.color = color;
    return img;
}

inline GameObject& Panel(Scene& s, const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
                         Color fill = kPanel) {
    GameObject& p = Rect(s, name, parent, {0.5f, 0.5f}, pos, size);
    p.GetComponent<UiRect>()->keepClear = true;  // above the banner, with all it holds
    Image(p, ui_art::Rounded(size, 28, fill, kPanelRim));
    return p;
}

// A control: reports `id` through the relay and punches its scale when pressed. It keeps
// clear of the banner's strip.
inline GameObject& Control(GameObject& o, const std::string& id) {
    if (auto* r = o.GetComponent<UiRect>()) r->keepClear = true;
    o.AddComponent<platform::Button>().id = id;
    o.AddComponent<game::PichButton>();
    return o;
}

inline GameObject& TextButton(Scene& s, const std::string& id, Transform* parent, Vec2 pos, Vec2 size,
                              const std::string& text, Color color, float fontSize = 32) {
    GameObject& b = Rect(s, id, parent, {0.5f, 0.5f}, pos, size);
    Image(b, ui_art::Rounded(size, size.y * 0.5f, color, Color{1, 1, 1, 0.3f}));
    Control(b, id);
    Label(s, id + "-label", &b.transform(), {0, 0}, text, fontSize, Color::white(), size.x);
    return b;
}

inline GameObject& IconButton(Scene& s, const std::string& id, Transform* parent, Vec2 anchor, Vec2 pos,
                              float size, Glyph glyph, Color color) {
    GameObject& b = Rect(s, id, parent, anchor, pos, {size, size});
    Image(b, ui_art::IconButton(glyph, color));
    return Control(b, id);
}

// A screen: a full-window group with an optional backdrop. A backdrop is a control without an
// identifier, so presses on it stop there instead of reaching the screens below.
inline Transform& Screen(Scene& s, const std::string& name, Transform* canvas, Color backdrop) {
    order += 10;
    GameObject& screen = FullScreen(s, name, canvas);
    screen.AddComponent<platform::CanvasGroup>();
    if (backdrop.a > 0) {
        Image(screen, nullptr, backdrop);
        screen.AddComponent<platform::Button>();
    }
    return screen.transform();
}

}  // namespace scene::kit
