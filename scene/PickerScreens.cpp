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
#include "scene/ScreenKit.h"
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

using namespace kit;

// In a panel, the rows scroll under the header and footer bands, which act as the list's edges:
// rows draw one order above the panel's backdrop, the bands five above.
constexpr int kRowOrder = 1, kBarOrder = 5;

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

GameObject& SongRowTemplate(Scene& s, int base) {
    order = base + kRowOrder;
    GameObject& row = s.CreateTemplate("pf-song-row");
    auto& r = row.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = {0, 1};
    r.pivot = {0, 0.5f};
    r.sizeDelta = {280, 84};
    Image(row, RowSprite({280, 84}));
    Transform* t = &row.transform();
    order = base + kRowOrder + 1;
    LabelAt(s, "song-title", t, {0, 0.5f}, {22, 12}, {236, 36}, "", 27, Color::white());
    auto full = StarPicture(true), empty = StarPicture(false);
    for (int k = 1; k <= 3; ++k) {
        Vec2 at{22 + 24.0f * static_cast<float>(k - 1), -19};
        // The empty slot first, so the filled star draws over it.
        ImageAt(s, "song-empty-star-" + std::to_string(k), t, {0, 0.5f}, at, {20, 20}, empty);
        order = base + kRowOrder + 2;
        ImageAt(s, "song-star-" + std::to_string(k), t, {0, 0.5f}, at, {20, 20}, full);
        order = base + kRowOrder + 1;
    }
    // The song's best, or how a locked song is unlocked.
    LabelAt(s, "song-caption", t, {0, 0.5f}, {102, -19}, {132, 24}, "", 17, kSoft);
    order = base + kRowOrder + 3;
    ImageAt(s, "song-lock", t, {1, 0.5f}, {-24, 0}, {30, 36}, LockPicture());
    row.AddComponent<game::SongSlider>();
    return row;
}

GameObject& SkinRowTemplate(Scene& s, int base) {
    order = base + kRowOrder;
    GameObject& row = s.CreateTemplate("pf-skin-row");
    auto& r = row.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = {0.5f, 1};
    r.sizeDelta = {150, 150};
    Transform* t = &row.transform();
    ImageAt(s, "image-shadow", t, {0.5f, 0.5f}, {0, 0}, {220, 220}, HaloPicture(), Color::clear());
    // A faint disc behind the ball, so that a locked skin's silhouette reads on the dark panel.
    ImageAt(s, "image-slot", t, {0.5f, 0.5f}, {0, 0}, {136, 136}, Disc(), kRow);
    order = base + kRowOrder + 1;
    ImageAt(s, "image", t, {0.5f, 0.5f}, {0, 0}, {120, 120}, nullptr);
    row.AddComponent<game::ImageSlider>();
    return row;
}

// A full-screen panel of the kit: an opaque backdrop that also keeps presses from the screen
// below. It starts where its slide-in starts (below the screen, see-through), so that the first
// frame after a reload, before its animator has run, shows nothing of it.
Transform& PickerPanel(Scene& s, const std::string& name, Transform& canvas) {
    Transform& panel = Screen(s, name, &canvas, kBackdrop);
    panel.gameObject().GetComponent<UiRect>()->anchoredPosition = {0, -900};
    panel.gameObject().GetComponent<platform::CanvasGroup>()->alpha = 0;
    return panel;
}

GameObject& SongsPanel(Scene& s, Transform& canvas) {
    Transform& panel = PickerPanel(s, "GUISongs", canvas);
    const int base = order;
    // A band across the screen at the centre line: the row resting in it is the choice.
    GameObject& band = s.CreateObject("panel-songs-band", &panel);
    auto& br = band.AddComponent<UiRect>();
    br.anchorMin = {0, 0.5f};
    br.anchorMax = {1, 0.5f};
    br.sizeDelta = {0, 96};
    Drawn<platform::UiImage>(band).color = Color::Hex(0x1d1447);
    auto& list = ScrollList<game::VerticalSongSlider>(s, panel, "panel-songs", tuning::kSongRowPitch,
                                                      SongRowTemplate(s, base));
    // The kit's row tones in turn instead of six loud cards: the centred row turns white.
    list.colors = {0x2c2160, 0x23306e, 0x1f4a66, 0x3a2a86, 0x2a3c84, 0x1d5060};
    order = base + kBarOrder;
    Header(s, &panel, "panel-songs", "SONGS", "flick or scroll to choose, close to play it");
    // The centred row sits 65 in from the list's left edge (x -200): the arrow points at it.
    order = base + kRowOrder;
    ImageAt(s, "panel-songs-marker", &panel, {0.5f, 0.5f}, {-160, 0}, {20, 28}, MarkerPicture(), kTitle);

    order = base + kBarOrder;
    // The footer reaches under the banner's strip; what it holds stands above the strip.
    const float strip = tuning::kBannerSafeArea.y;
    GameObject& footer = Band(s, "panel-songs-footer", &panel, 0, 84 + strip);
    GameObject& mute =
        TextButton(s, "btn-panel-songs-mute", &footer.transform(), {0, strip / 2}, {250, 56}, "", kButtonQuiet);
    Transform* m = &mute.transform();
    order = base + kBarOrder + 2;
    ImageAt(s, "panel-songs-mute-box", m, {0, 0.5f}, {26, 0}, {32, 32},
            ui_art::Rounded({32, 32}, 7, kHeader, Color::clear()));
    order = base + kBarOrder + 3;
    ImageAt(s, "panel-songs-mute-check", m, {0, 0.5f}, {27, 0}, {30, 30}, ui_art::GlyphSprite(Glyph::Check),
            kTitle);
    order = base + kBarOrder + 2;
    LabelAt(s, "panel-songs-mute-label", m, {0, 0.5f}, {72, 0}, {170, 36}, "MUTE MUSIC", 24, Color::white());
    order = base + kBarOrder + 3;
    return panel.gameObject();
}

GameObject& SkinsPanel(Scene& s, Transform& canvas) {
    Transform& panel = PickerPanel(s, "GUISkins", canvas);
    const int base = order;
    ScrollList<game::VerticalImageSlider>(s, panel, "panel-skins", tuning::kSkinRowPitch,
                                          SkinRowTemplate(s, base));
    order = base + kBarOrder;
    Header(s, &panel, "panel-skins", "HEROES", "flick or scroll to choose, close to wear it");
    const float strip = tuning::kBannerSafeArea.y;
    GameObject& footer = Band(s, "panel-skins-footer", &panel, 0, 64 + strip);
    order = base + kBarOrder + 1;
    LabelAt(s, "panel-skins-footer-hint", &footer.transform(), {0.5f, 0.5f}, {0, strip / 2}, {520, 30},
            "dark ones are locked: each is found in a run", 20, kSoft, platform::TextAnchor::Center)
        .gameObject()
        .GetComponent<UiRect>()
        ->keepClear = true;
    order = base + kBarOrder + 3;
    return panel.gameObject();
}

}  // namespace

PickerScreens BuildPickerScreens(Scene& s, Transform& canvas) {
    PickerScreens out;
    out.songs = &SongsPanel(s, canvas);
    out.skins = &SkinsPanel(s, canvas);
    return out;
}

}  // namespace scene
