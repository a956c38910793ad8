/*
 * Builds the two interfaces of the replays: the control strip laid over a running replay, and the
 * list screen with its delete and export dialogs. Each builder creates the widgets and gathers
 * handles to them in a view struct, through which other code updates them. The overlay is returned
 * to the caller and outlives scene loads; the list belongs to the scene, so its view is stored on
 * a component of the screen and looked up again with FindReplayList. Show and Progress refresh the
 * overlay through its handles and skip those that are empty.
 */
#include "scene/ReplayScreens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "scene/ScreenKit.h"
#include "scene/Tuning.h"

namespace scene {

namespace {

using namespace kit;

// Above every screen and the ads' overlay (10000): the watch's controls stay reachable.
constexpr int kOverlayOrder = 10100;

// Keeps the list's parts with the scene, where the replay library finds them after each load.
class ReplayListHolder : public platform::ComponentT<ReplayListHolder> {
public:
    ReplayListView view;
};

// A rounded pill that looks like the screens' buttons but reports nothing; white, tinted by
// its image's colour.
GameObject& Pill(Scene& s, const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                 const std::string& text, Color color, float fontSize) {
    GameObject& o = Rect(s, name, parent, anchor, pos, size);
    // A radius of half the height gives round ends: 28 for the 56 high badge. The texture stays
    // white so that a later change of the image's colour alone, as in ReplayOverlay::Show,
    // recolours the pill.
    Image(o, ui_art::Rounded(size, size.y * 0.5f, Color::white(), Color{1, 1, 1, 0.5f}), color);
    // With no text there is no label and fontSize goes unused, which is why callers that place
    // their own icon or label pass "" and 0.
    if (!text.empty())
        Label(s, name + "-label", &o.transform(), {0, 0}, text, fontSize, Color::white(), size.x);
    return o;
}

platform::Text& LeftLabel(Scene& s, const std::string& name, Transform* parent, Vec2 pos,
                          const std::string& text, float size, Color color, float width) {
    // Label gets pos and width unchanged and only the alignment differs, so pos is not the text's
    // left edge.
    platform::Text& t = Label(s, name, parent, pos, text, size, color, width);
    t.alignment = platform::TextAnchor::Left;
    return t;
}

// A bar: a track and its filled part, which grows from the left as its width is set (drawn
// stretched, not masked: a mask's cut can land a hair outside the texture).
platform::UiRect& Bar(Scene& s, const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
    GameObject& track = Rect(s, name, parent, {0.5f, 0.5f}, pos, size);
    Image(track, ui_art::Rounded(size, size.y * 0.5f, kTrack, Color::clear()));
    GameObject& fill = Rect(s, name + "-fill", &track.transform(), {0, 0.5f}, {0, 0}, {0, size.y});
    // With the pivot on the left edge a wider fill grows to the right; with a centred one half of
    // it would stick out to the left of the track.
    fill.GetComponent<UiRect>()->pivot = {0, 0.5f};
    Image(fill, nullptr, kBar);
    // The caller gets the fill, not the track, and must remember the track's width itself to turn
    // a fraction into a fill width.
    return *fill.GetComponent<UiRect>();
}

}  // namespace

void ReplayOverlay::Show(int chosen, bool paused) const {
    // speedLook and kSpeeds are matched by index, and the labels in BuildReplayOverlay must follow
    // the same order. A speed that is not in kSpeeds leaves all the pills quiet.
    for (size_t i = 0; i < speedLook.size(); ++i)
        if (speedLook[i]) speedLook[i]->color = kSpeeds[i] == chosen ? kButtonGold : kButtonQuiet;
    // The glyph shows what a press will do, not the present state: Play while paused, Pause while
    // running.
    if (pauseIcon) pauseIcon->sprite = ui_art::GlyphSprite(paused ? Glyph::Play : Glyph::Pause);
}

void ReplayOverlay::Progress(double done, const std::string& text) const {
    // The fraction is held to 0..1 so the fill stays inside its track: on a track of 132, 0.25
    // gives 33 and 1.3 gives 132.
    if (fill) fill->sizeDelta.x = static_cast<float>(done < 0 ? 0 : done > 1 ? 1 : done) * trackWidth;
    if (time) time->text = text;
}

ReplayOverlay BuildReplayOverlay(Scene& s) {
    // The kit's draw order is shared by all the builders. It is put back at the end; otherwise
    // whatever is built next would land on the overlay's layers.
    int saved = order;
    order = kOverlayOrder;
    ReplayOverlay o;
    GameObject& root = FullScreen(s, "ReplayOverlay", nullptr);
    platform::DontDestroyOnLoad(root);
    o.root.Reset(&root);
    Transform* r = &root.transform();
    // The badge stands over the replayed HUD's pause button, which does nothing in a replay
    // (the bar's pause is the one), so that no one takes the replay for live play and no second
    // pause shows; panels and the first run's hint lines keep clear of that corner.
    GameObject& badge = Pill(s, "replay-badge", r, {0, kBelowCeiling}, {14, -22}, {196, 56}, "", kButton, 0);
    GameObject& dot = Rect(s, "replay-badge-dot", &badge.transform(), {0.5f, 0.5f}, {-62, 0}, {18, 18});
    Image(dot, ui_art::Rounded({18, 18}, 9, Color::white(), Color::clear()));
    Label(s, "replay-badge-label", &badge.transform(), {14, 0}, "REPLAY", 28, Color::white(), 150);
    // The controls take the banner's strip, which every screen keeps clear of its controls, so
    // they never cover a replayed button; opaque, they hide the replayed banner under them.
    const Vec2 size{tuning::kBannerSafeArea.x, tuning::kBannerSafeArea.y - 6};
    // The offset of 3 is half of the 6 taken off the strip's height.
    GameObject& strip = Rect(s, "replay-controls", r, {0.5f, 0}, {0, 3}, size);
    Image(strip, ui_art::Rounded(size, 24, Color::Hex(0x0b0720), kPanelRim));
    Transform* c = &strip.transform();
    GameObject& pause = Pill(s, "replay-pause", c, {0.5f, 0.5f}, {-258, 0}, {62, 54}, "", kButtonQuiet, 0);
    GameObject& icon = Rect(s, "replay-pause-icon", &pause.transform(), {0.5f, 0.5f}, {0, 0}, {36, 36});
    o.pauseIcon.Reset(&Image(icon, ui_art::GlyphSprite(Glyph::Pause)));
    o.pause.Reset(pause.GetComponent<UiRect>());
    const char* names[] = {"x1", "x2", "x4"};
    // The pills stand at x -192, -136 and -80: a pitch of 56 with a width of 52 leaves gaps of 4.
    for (int i = 0; i < 3; ++i) {
        GameObject& b = Pill(s, std::string("replay-speed-") + names[i], c, {0.5f, 0.5f},
                             {-192.0f + 56.0f * i, 0}, {52, 48}, names[i], kButtonQuiet, 21);
        o.speed[static_cast<size_t>(i)].Reset(b.GetComponent<UiRect>());
        o.speedLook[static_cast<size_t>(i)].Reset(b.GetComponent<platform::UiImage>());
    }
    // Set before the bar is built, so that the track and the sum in Progress use the same width.
    o.trackWidth = 132;
    o.fill.Reset(&Bar(s, "replay-progress", c, {18, 0}, {o.trackWidth, 14}));
    o.time.Reset(&Label(s, "replay-time", c, {153, 0}, "0:00 / 0:00", 20, kSoft, 120));
    GameObject& back = Pill(s, "replay-back", c, {0.5f, 0.5f}, {256, 0}, {78, 54}, "BACK", kButton, 20);
    o.back.Reset(back.GetComponent<UiRect>());
    // All the speed pills were built quiet, so this marks x1 as chosen. It has to come after the
    // handles are set, as Show skips empty ones.
    o.Show(1, false);
    order = saved;
    return o;
}

void BuildReplayList(Scene& s, Transform* canvas) {
    Transform& screen = Screen(s, "GUIReplays", canvas, kDim);
    ReplayListView v;
    v.root.Reset(&screen.gameObject());
    GameObject& panel = Panel(s, "replays-panel", &screen, {0, 30}, {1200, 560});
    Transform* p = &panel.transform();
    Label(s, "txt-replays-title", p, {0, 235}, "REPLAYS", 52, kTitle);
    IconButton(s, "btn-replays-close", p, {1, 1}, {-50, -50}, 64, Glyph::Close, kButton);
    const char* heads[] = {"SONG", "SCORE", "DISTANCE", "LENGTH", "DATE"};
    // The same x positions as the labels in the rows below, whose centres lie on the panel's
    // centre line; move a heading and its column together.
    const float headX[] = {-420, -285, -180, -80, 40};
    for (int i = 0; i < 5; ++i)
        Label(s, std::string("txt-replays-head-") + heads[i], p, {headX[i], 180}, heads[i], 18, kSoft, 120);
    for (int i = 0; i < kReplayRows; ++i) {
        const std::string n = std::to_string(i);
        ReplayRow& row = v.rows[static_cast<size_t>(i)];
        // Rows go down from y 120 in steps of 70 (120, 50, -20), and at 62 high they leave 8
        // between them.
        GameObject& o = Rect(s, "replay-row-" + n, p, {0.5f, 0.5f}, {0, 120.0f - 70.0f * i}, {1160, 62});
        Image(o, ui_art::Rounded({1160, 62}, 20, Color::Hex(0x2a1d66, 0.9f), Color::clear()));
        row.root.Reset(&o);
        Transform* t = &o.transform();
        row.rank.Reset(&Label(s, "replay-row-" + n + "-rank", t, {-545, 0}, "", 24, kTitle, 50));
        row.song.Reset(&Label(s, "replay-row-" + n + "-song", t, {-420, 0}, "", 22, Color::white(), 190));
        row.score.Reset(&Label(s, "replay-row-" + n + "-score", t, {-285, 0}, "", 26, kTitle, 90));
        row.distance.Reset(
            &Label(s, "replay-row-" + n + "-distance", t, {-180, 0}, "", 22, Color::white(), 110));
        row.length.Reset(&Label(s, "replay-row-" + n + "-length", t, {-80, 0}, "", 22, Color::white(), 90));
        row.date.Reset(&Label(s, "replay-row-" + n + "-date", t, {40, 0}, "", 20, kSoft, 160));
        // This box lies across the columns: 830 wide around -75, it runs from -490 to 340, just
        // short of the DELETE button, which begins at 390. Shown together with the column labels
        // or the other two buttons, it would overlap them.
        row.reason.Reset(&LeftLabel(s, "replay-row-" + n + "-reason", t, {-75, 0}, "", 20, kSoft, 830));
        row.watch.Reset(
            &TextButton(s, "btn-replay-watch-" + n, t, {190, 0}, {120, 50}, "WATCH", kButtonGo, 22));
        row.video.Reset(
            &TextButton(s, "btn-replay-video-" + n, t, {320, 0}, {120, 50}, "VIDEO", kButtonQuiet, 22));
        row.remove.Reset(
            &TextButton(s, "btn-replay-delete-" + n, t, {455, 0}, {130, 50}, "DELETE", kButtonQuiet, 22));
    }
    v.prev.Reset(&TextButton(s, "btn-replays-prev", p, {-150, -235}, {110, 52}, "<", kButtonQuiet, 30));
    v.page.Reset(&Label(s, "txt-replays-page", p, {0, -235}, "", 24, kSoft, 180));
    v.next.Reset(&TextButton(s, "btn-replays-next", p, {150, -235}, {110, 52}, ">", kButtonQuiet, 30));
    // It sits at the height of the upper rows, so it suits only a list whose rows are hidden.
    v.empty.Reset(&Label(s, "txt-replays-empty", p, {0, 40},
                         "No replays kept yet: every run you play is kept here.", 28, kSoft, 1000));

    // Both dialogs are children of the list screen, so switching the screen off hides them too.
    Transform& confirm = Screen(s, "replays-confirm", &screen, kDim);
    v.confirm.Reset(&confirm.gameObject());
    GameObject& ask = Panel(s, "replays-confirm-panel", &confirm, {0, 30}, {700, 280});
    Transform* a = &ask.transform();
    Label(s, "txt-replays-confirm-title", a, {0, 90}, "DELETE THIS REPLAY?", 40, kTitle);
    v.confirmText.Reset(&Label(s, "txt-replays-confirm", a, {0, 25}, "", 24, kSoft, 660));
    // The view keeps no handle to these two buttons; their names are what identifies them.
    TextButton(s, "btn-replays-confirm-yes", a, {-140, -75}, {240, 76}, "DELETE", kButtonQuiet, 30);
    TextButton(s, "btn-replays-confirm-no", a, {140, -75}, {240, 76}, "KEEP", kButton, 30);

    Transform& progress = Screen(s, "replays-export", &screen, kDim);
    v.progress.Reset(&progress.gameObject());
    GameObject& box = Panel(s, "replays-export-panel", &progress, {0, 30}, {760, 300});
    Transform* b = &box.transform();
    v.progressTitle.Reset(&Label(s, "txt-replays-export-title", b, {0, 100}, "EXPORTING VIDEO", 40, kTitle));
    // Must equal the width of the bar's track: half done is then a fill of 310.
    v.progressWidth = 620;
    v.progressFill.Reset(&Bar(s, "replays-export-bar", b, {0, 30}, {v.progressWidth, 22}));
    v.progressText.Reset(&Label(s, "txt-replays-export", b, {0, -25}, "", 22, kSoft, 720));
    v.progressClose.Reset(
        &TextButton(s, "btn-replays-export-close", b, {0, -95}, {240, 70}, "CANCEL", kButtonQuiet, 28));

    // The view is copied here, so each handle must be set before this line; a later change to v
    // would not reach the holder.
    screen.gameObject().AddComponent<ReplayListHolder>().view = v;
    // Each dialog is switched off itself, not just through its parent, or else opening the list
    // would bring up both with it.
    confirm.gameObject().SetActive(false);
    progress.gameObject().SetActive(false);
    screen.gameObject().SetActive(false);
}

// Gives null if the canvas, the screen or its holder is absent. The result points into the holder
// component and dies with it, so fetch it again after a scene load rather than keep it.
const ReplayListView* FindReplayList(Scene& s) {
    GameObject* canvas = s.Find("Canvas");
    if (!canvas) return nullptr;
    Transform* t = canvas->transform().Find("GUIReplays");
    if (!t) return nullptr;
    auto* holder = t->gameObject().GetComponent<ReplayListHolder>();
    return holder ? &holder->view : nullptr;
}

}  // namespace scene
