#include "scene/PickerScreens.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "game/frontend/ImageSlider.h"
#include "game/frontend/SongSlider.h"
#include "game/frontend/VerticalImageSlider.h"
#include "game/frontend/VerticalSongSlider.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "scene/SongSet.h"
#include "scene/Tuning.h"
#include "scene/UiBuild.h"
#include "scene/art/Art.h"
#include "scene/art/ArtCache.h"
#include "scene/art/Canvas.h"

namespace scene {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Transform;
using platform::UiRect;
using platform::Vec2;

// The pickers' palette: the night of the level, warm titles, the song rows' own colours.
constexpr Color kBackdrop = Color::Hex(0x0b0820);
constexpr Color kSlot = Color::Hex(0x2c2160);
constexpr Color kBar = Color::Hex(0x140c33);
constexpr Color kTitle = Color::Hex(0xffe9a6);
constexpr Color kSoft = Color::Hex(0xc9c4ff);
constexpr Color kQuiet = Color::Hex(0x3b2d7a);

// Draw order inside the UI layer: the pickers cover every other screen; in a panel, the rows
// scroll under the header and footer bars, which act as the list's edges.
constexpr int kOrderBackdrop = 100, kOrderRow = 101, kOrderBar = 110;

// --- Pictures, drawn at the output's density (one texel per output pixel) ---

// A sprite of `size` reference pixels drawn by `paint` on a canvas of that many output pixels;
// the painter gets the pixel scale to draw in reference units. `name` tells the picture from
// every other (with its parameters): a scene reload reuses it, and the art cache keeps it.
template <class Paint>
std::shared_ptr<platform::Sprite> Picture(const std::string& name, Vec2 size, Paint paint) {
    float k = UiDensity();
    int w = std::max(4, static_cast<int>(std::lround(size.x * k)));
    int h = std::max(4, static_cast<int>(std::lround(size.y * k)));
    static std::map<std::string, std::shared_ptr<platform::Sprite>> drawn;
    const std::string key = "picker/" + name + "/" + std::to_string(w) + "x" + std::to_string(h);
    auto& slot = drawn[key];
    if (slot) return slot;
    auto t = art::ArtCache::Get(key, [&] {
        art::Canvas c(w, h);
        paint(c, static_cast<float>(w) / size.x);
        return c.ToTexture();
    });
    slot = platform::Sprite::Create(t, static_cast<float>(h) / size.y);
    return slot;
}

std::shared_ptr<platform::Sprite> RoundedBox(Vec2 size, float corner) {
    return Picture("box-" + std::to_string(corner), size, [&](art::Canvas& c, float k) {
        Vec2 half{c.width() * 0.5f, c.height() * 0.5f};
        c.Fill(
            [=](Vec2 p) {
                return art::SdBox(p, half, {half.x - 1, half.y - 1}, corner * k);
            },
            Color::white());
    });
}

// A five-pointed star, filled or as an outline (the empty slot under it).
std::shared_ptr<platform::Sprite> StarPicture(bool filled) {
    return Picture(filled ? "star-filled" : "star-empty", {24, 24}, [filled](art::Canvas& c, float k) {
        Vec2 centre{c.width() * 0.5f, c.height() * 0.52f};
        float r = c.width() * 0.46f;
        auto sd = [=](Vec2 p) {
            return art::SdStar5({(p.x - centre.x) / r, (centre.y - p.y) / r}, 1.0f, 0.48f) * r;
        };
        if (filled) {
            c.Fill(sd, Color::white());
        } else {
            c.Fill([=](Vec2 p) { return std::fabs(sd(p)) - 0.9f * k; }, Color::Hex(0xffffff, 0.55f));
        }
    });
}

std::shared_ptr<platform::Sprite> LockPicture() {
    return Picture("lock", {34, 40}, [](art::Canvas& c, float k) {
        float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
        Vec2 body{w * 0.5f, h * 0.66f};
        // The shackle: a thick arc over the body.
        Vec2 top{w * 0.5f, h * 0.40f};
        float ring = w * 0.28f;
        c.Fill(
            [=](Vec2 p) {
                return std::max(std::fabs((p - top).magnitude() - ring) - 2.6f * k, p.y - top.y - h * 0.1f);
            },
            Color::white());
        c.Fill([=](Vec2 p) { return art::SdBox(p, body, {w * 0.46f, h * 0.30f}, 4 * k); }, Color::white());
        c.Fill(
            [=](Vec2 p) {
                return art::SdCircle(p, {body.x, body.y - h * 0.03f}, 3.2f * k);
            },
            Color::Hex(0x1a1030));
    });
}

std::shared_ptr<platform::Sprite> ClosePicture() {
    return Picture("close", {64, 64}, [](art::Canvas& c, float k) {
        Vec2 m{c.width() * 0.5f, c.height() * 0.5f};
        float r = c.width() * 0.5f - 1;
        c.Fill([=](Vec2 p) { return art::SdCircle(p, m, r); }, Color::Hex(0xff3d8b));
        float a = 13 * k;
        c.Fill(
            [=](Vec2 p) {
                return std::min(art::SdSegment(p, {m.x - a, m.y - a}, {m.x + a, m.y + a}, 3.4f * k),
                                art::SdSegment(p, {m.x - a, m.y + a}, {m.x + a, m.y - a}, 3.4f * k));
            },
            Color::white());
    });
}

std::shared_ptr<platform::Sprite> CheckPicture() {
    return Picture("check", {30, 30}, [](art::Canvas& c, float k) {
        auto at = [&](float x, float y) { return Vec2{x * k, y * k}; };
        c.Fill(
            [=](Vec2 p) {
                return std::min(art::SdSegment(p, at(6, 15), at(12, 22), 3 * k),
                                art::SdSegment(p, at(12, 22), at(24, 8), 3 * k));
            },
            Color::white());
    });
}

std::shared_ptr<platform::Sprite> Disc() {
    return Picture("disc", {136, 136}, [](art::Canvas& c, float) {
        Vec2 m{c.width() * 0.5f, c.height() * 0.5f};
        c.Fill([=](Vec2 p) { return art::SdCircle(p, m, c.width() * 0.5f - 1); }, Color::white());
    });
}

// A small arrow that points at the centre line from the left of the list.
std::shared_ptr<platform::Sprite> MarkerPicture() {
    return Picture("marker", {20, 28}, [](art::Canvas& c, float) {
        float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
        c.Fill(
            [=](Vec2 p) {
                return art::SdTriangle(p, {1, 1}, {w - 1, h * 0.5f}, {1, h - 1});
            },
            Color::white());
    });
}

// The glow behind the centred skin: a soft warm disc that fades to nothing at its edge.
std::shared_ptr<platform::Sprite> HaloPicture() {
    return Picture("halo", {220, 220}, [](art::Canvas& c, float) {
        Vec2 m{c.width() * 0.5f, c.height() * 0.5f};
        float r = c.width() * 0.5f;
        c.Paint([=](Vec2 p) {
            float d = std::min(1.0f, (p - m).magnitude() / r);
            float a = (1 - d) * (1 - d);
            return Color{1.0f, 0.85f, 0.45f, a * 0.8f};
        });
    });
}

// --- Layout helpers ---

// Anchored across the parent's width at its top (y 1) or bottom (y 0), `height` high.
GameObject& Bar(Scene& s, const std::string& name, Transform* parent, float y, float height) {
    GameObject& o = s.CreateObject(name, parent);
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = {0, y};
    r.anchorMax = {1, y};
    r.pivot = {0.5f, y};
    r.sizeDelta = {0, height};
    auto& img = o.AddComponent<platform::UiImage>();
    img.color = kBar;
    img.sortingOrder = kOrderBar;
    return o;
}

platform::UiImage& Image(Scene& s, const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos,
                         Vec2 size, std::shared_ptr<platform::Sprite> sprite, int order,
                         Color color = Color::white()) {
    auto& img = Rect(s, name, parent, anchor, pos, size).AddComponent<platform::UiImage>();
    img.sprite = std::move(sprite);
    img.sortingOrder = order;
    img.color = color;
    return img;
}

platform::Text& Label(Scene& s, const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                      const std::string& text, float fontSize, Color color, int order,
                      platform::TextAnchor align = platform::TextAnchor::Left) {
    auto& t = Rect(s, name, parent, anchor, pos, size).AddComponent<platform::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.sortingOrder = order;
    t.alignment = align;
    return t;
}

// The full-screen panel: a dim backdrop that also keeps presses from the screen below.
GameObject& Panel(Scene& s, const std::string& name, Transform& canvas) {
    GameObject& panel = s.CreateObject(name, &canvas);
    auto& r = panel.AddComponent<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    panel.AddComponent<platform::CanvasGroup>();
    auto& img = panel.AddComponent<platform::UiImage>();
    img.color = kBackdrop;
    img.sortingOrder = kOrderBackdrop;
    panel.AddComponent<platform::Button>();  // no identifier: it only catches the pointer
    return panel;
}

// The header with the panel's title and its close button.
void Header(Scene& s, Transform& panel, const std::string& prefix, const std::string& title,
            const std::string& hint) {
    GameObject& bar = Bar(s, prefix + "-header", &panel, 1, 96);
    Label(s, prefix + "-title", &bar.transform(), {0, 0.5f}, {32, 8}, {320, 56}, title, 46, kTitle,
          kOrderBar + 1);
    Label(s, prefix + "-hint", &bar.transform(), {0, 0.5f}, {34, -28}, {320, 24}, hint, 18, kSoft,
          kOrderBar + 1);
    auto& close = Image(s, "btn-" + prefix + "-close", &bar.transform(), {1, 0.5f}, {-28, 0}, {64, 64},
                        ClosePicture(), kOrderBar + 1);
    close.gameObject().AddComponent<platform::Button>().id = "btn-" + prefix + "-close";
}

// The list: a scroll view the full height of the screen (the centre line is the screen's),
// its content anchored to the view's top, and the list component on the content.
template <class List>
List& ScrollList(Scene& s, Transform& panel, const std::string& prefix, float pad, GameObject& rowTemplate) {
    GameObject& view = s.CreateObject(prefix + "-scroll", &panel);
    auto& vr = view.AddComponent<UiRect>();
    vr.anchorMin = {0.5f, 0};
    vr.anchorMax = {0.5f, 1};
    vr.sizeDelta = {400, 0};
    auto& scroll = view.AddComponent<platform::ScrollView>();
    scroll.decelerationRate = tuning::kPickerDeceleration;
    GameObject& content = s.CreateObject(prefix + "-content", &view.transform());
    auto& cr = content.AddComponent<UiRect>();
    cr.anchorMin = {0, 1};
    cr.anchorMax = {1, 1};
    cr.pivot = {0.5f, 1};
    cr.sizeDelta = {0, UiRect::kReferenceSize.y};
    scroll.content.Reset(&cr);
    auto& list = content.AddComponent<List>();
    list.pad = pad;
    list.pf_image.Reset(&rowTemplate);
    list.snd_tick = Sound("tick");
    scroll.onBeginDrag = [&list] { list.OnBeginDrag(); };
    scroll.onEndDrag = [&list] { list.OnEndDrag(); };
    return list;
}

GameObject& SongRowTemplate(Scene& s) {
    GameObject& row = s.CreateTemplate("pf-song-row");
    auto& r = row.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = {0, 1};
    r.pivot = {0, 0.5f};
    r.sizeDelta = {280, 84};
    auto& bg = row.AddComponent<platform::UiImage>();
    bg.sprite = RoundedBox({280, 84}, 18);
    bg.sortingOrder = kOrderRow;
    Label(s, "song-title", &row.transform(), {0, 0.5f}, {22, 12}, {236, 36}, "", 27, Color::white(),
          kOrderRow + 1);
    auto full = StarPicture(true), empty = StarPicture(false);
    for (int k = 1; k <= 3; ++k) {
        Vec2 at{22 + 28.0f * static_cast<float>(k - 1), -19};
        // The empty slot first, so the filled star draws over it.
        Image(s, "song-empty-star-" + std::to_string(k), &row.transform(), {0, 0.5f}, at, {22, 22}, empty,
              kOrderRow + 1);
        Image(s, "song-star-" + std::to_string(k), &row.transform(), {0, 0.5f}, at, {22, 22}, full,
              kOrderRow + 2);
    }
    Image(s, "song-lock", &row.transform(), {1, 0.5f}, {-24, 0}, {30, 36}, LockPicture(), kOrderRow + 3);
    row.AddComponent<game::SongSlider>();
    return row;
}

GameObject& SkinRowTemplate(Scene& s) {
    GameObject& row = s.CreateTemplate("pf-skin-row");
    auto& r = row.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = {0.5f, 1};
    r.sizeDelta = {150, 150};
    Image(s, "image-shadow", &row.transform(), {0.5f, 0.5f}, {0, 0}, {220, 220}, HaloPicture(), kOrderRow,
          Color::clear());
    // A faint disc behind the ball, so that a locked skin's silhouette reads on the dark panel.
    Image(s, "image-slot", &row.transform(), {0.5f, 0.5f}, {0, 0}, {136, 136}, Disc(), kOrderRow, kSlot);
    Image(s, "image", &row.transform(), {0.5f, 0.5f}, {0, 0}, {120, 120}, nullptr, kOrderRow + 1);
    row.AddComponent<game::ImageSlider>();
    return row;
}

GameObject& SongsPanel(Scene& s, Transform& canvas) {
    GameObject& panel = Panel(s, "GUISongs", canvas);
    // A band across the screen at the centre line: the row resting in it is the choice.
    GameObject& band = s.CreateObject("panel-songs-band", &panel.transform());
    auto& br = band.AddComponent<UiRect>();
    br.anchorMin = {0, 0.5f};
    br.anchorMax = {1, 0.5f};
    br.sizeDelta = {0, 96};
    auto& bandImage = band.AddComponent<platform::UiImage>();
    bandImage.color = Color::Hex(0x1d1447);
    bandImage.sortingOrder = kOrderBackdrop;
    ScrollList<game::VerticalSongSlider>(s, panel.transform(), "panel-songs", tuning::kSongRowPitch,
                                         SongRowTemplate(s));
    Header(s, panel.transform(), "panel-songs", "SONGS", "flick to choose, close to play it");
    // The centred row sits 65 in from the list's left edge (x -200): the arrow points at it.
    Image(s, "panel-songs-marker", &panel.transform(), {0.5f, 0.5f}, {-160, 0}, {20, 28}, MarkerPicture(),
          kOrderRow, kTitle);

    // The footer reaches under the banner's strip; what it holds stands above the strip.
    const float strip = tuning::kBannerSafeArea.y;
    GameObject& footer = Bar(s, "panel-songs-footer", &panel.transform(), 0, 84 + strip);
    auto& mute = Image(s, "btn-panel-songs-mute", &footer.transform(), {0.5f, 0.5f}, {0, strip / 2},
                       {250, 56}, RoundedBox({250, 56}, 28), kOrderBar + 1, kQuiet);
    mute.gameObject().GetComponent<UiRect>()->keepClear = true;
    mute.gameObject().AddComponent<platform::Button>().id = "btn-panel-songs-mute";
    Transform* m = &mute.transform();
    Image(s, "panel-songs-mute-box", m, {0, 0.5f}, {26, 0}, {32, 32}, RoundedBox({32, 32}, 7), kOrderBar + 2,
          Color::Hex(0x140c33));
    Image(s, "panel-songs-mute-check", m, {0, 0.5f}, {27, 0}, {30, 30}, CheckPicture(), kOrderBar + 3,
          kTitle);
    Label(s, "panel-songs-mute-label", m, {0, 0.5f}, {72, 0}, {170, 36}, "MUTE MUSIC", 24, Color::white(),
          kOrderBar + 2);
    return panel;
}

GameObject& SkinsPanel(Scene& s, Transform& canvas) {
    GameObject& panel = Panel(s, "GUISkins", canvas);
    ScrollList<game::VerticalImageSlider>(s, panel.transform(), "panel-skins", tuning::kSkinRowPitch,
                                          SkinRowTemplate(s));
    Header(s, panel.transform(), "panel-skins", "HEROES", "flick to choose, close to wear it");
    const float strip = tuning::kBannerSafeArea.y;
    GameObject& footer = Bar(s, "panel-skins-footer", &panel.transform(), 0, 64 + strip);
    Label(s, "panel-skins-footer-hint", &footer.transform(), {0.5f, 0.5f}, {0, strip / 2}, {380, 30},
          "dark ones are still to be found", 20, kSoft, kOrderBar + 1, platform::TextAnchor::Center)
        .gameObject()
        .GetComponent<UiRect>()
        ->keepClear = true;
    return panel;
}

}  // namespace

PickerScreens BuildPickerScreens(Scene& s, Transform& canvas) {
    PickerScreens out;
    out.songs = &SongsPanel(s, canvas);
    out.skins = &SkinsPanel(s, canvas);
    return out;
}

}  // namespace scene
