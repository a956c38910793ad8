// Screens, top to bottom in drawing order: HUD, unlocked notice, title, game over, continue
// offer, pause, information, settings, loading, the two pickers, and the focus ring. Each
// screen gets its own band of sorting orders so that a later screen covers an earlier one.

#include "scene/Screens.h"

#include <string>
#include <vector>

#include "game/frontend/CanvasPosTransition.h"
#include "game/frontend/CanvasTransition.h"
#include "game/frontend/ContinueBar.h"
#include "game/frontend/FreezeCue.h"
#include "game/frontend/GuiManager.h"
#include "game/frontend/InputControl.h"
#include "game/frontend/PichButton.h"
#include "game/frontend/RunProgress.h"
#include "game/frontend/UiGameObject.h"
#include "game/frontend/UiManager.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/Host.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "scene/DailyScreens.h"
#include "scene/PickerScreens.h"
#include "scene/ReplayScreens.h"
#include "scene/ScreenKit.h"
#include "scene/SettingsScreen.h"
#include "scene/SongSet.h"
#include "scene/Tuning.h"
#include "scene/UiBuild.h"
#include "scene/art/Art.h"
#include "scene/art/ArtEffects.h"
#include "scene/art/ArtUi.h"
#include "scene/art/Palette.h"

namespace scene {

static_assert(tuning::kBannerSafeArea.x >= platform::ads::AdOverlay::kBannerSize.x &&
                  tuning::kBannerSafeArea.y >= platform::ads::AdOverlay::kBannerSize.y,
              "the reserved strip must hold the banner");

namespace {

using namespace kit;

// Frost round the whole screen while hazards are frozen, with its countdown under the score: a
// screen of its own under the HUD (whose controls keep clear of the banner's strip).
void Frost(Scene& s, Transform* canvas) {
    Transform& frost = Screen(s, "FrostCanvas", canvas, Color::clear());
    auto& img = Image(frost.gameObject(), EffectLook().frost, {1, 1, 1, 0});
    auto& countdown = LabelAt(s, "frost-countdown", &frost, {0.5f, kBelowCeiling}, {0, -96}, {400, 44}, "",
                              34, palette::kFreeze, platform::TextAnchor::Center);
    auto& cue = frost.gameObject().AddComponent<game::FreezeCue>();
    cue.frost.Reset(&img);
    cue.countdown.Reset(&countdown);
}

// The run's progress: a thin line along the top of the screen, over the ceiling row, with the
// song's best distance marked on it and the distance in metres at its right. Its component sits
// on the canvas, which stays active when the HUD hides for the game-over screen.
game::RunProgress& ProgressLine(Scene& s, Transform& hud) {
    constexpr float kWidth = 400;
    GameObject& track = Rect(s, "hud-progress", &hud, {0.5f, 1}, {0, -16}, {kWidth, 8});
    Image(track, ui_art::Rounded({kWidth, 8}, 4, kTrack, Color{1, 1, 1, 0.25f}));
    GameObject& fill = Rect(s, "hud-progress-fill", &track.transform(), {0, 0.5f}, {0, 0}, {0, 8});
    fill.GetComponent<UiRect>()->pivot = {0, 0.5f};
    Image(fill, nullptr, kTitle);
    GameObject& mark = Rect(s, "hud-progress-best", &track.transform(), {0, 0.5f}, {0, 0}, {6, 22});
    Image(mark, ui_art::Rounded({6, 22}, 3, palette::kBestFlag, Color::clear()));
    // A dark backing: goal lines pass behind the label and frost whitens the screen's edge.
    GameObject& back = Rect(s, "hud-progress-label-back", &track.transform(), {1, 0.5f}, {6, 0}, {96, 30});
    back.GetComponent<UiRect>()->pivot = {0, 0.5f};
    Image(back, ui_art::Rounded({96, 30}, 15, Color::Hex(0x0b0720, 0.8f), Color::clear()));
    auto& label = LabelAt(s, "hud-progress-label", &track.transform(), {1, 0.5f}, {14, 0}, {86, 30}, "0 m",
                          kTypeSmall, kSoft);
    label.gameObject().GetComponent<UiRect>()->pivot = {0, 0.5f};
    auto& progress = hud.parent()->gameObject().AddComponent<game::RunProgress>();
    progress.trackWidth = kWidth;
    progress.fill.Reset(fill.GetComponent<UiRect>());
    progress.marker.Reset(mark.GetComponent<UiRect>());
    progress.label.Reset(&label);
    return progress;
}

void Hud(Scene& s, Transform* canvas) {
    Transform& hud = Screen(s, "HUDCanvas", canvas, Color::clear());
    ProgressLine(s, hud);
    GameObject& score = Rect(s, "txtHudScore", &hud, {0.5f, kBelowCeiling}, {0, -10}, {400, 64});
    score.GetComponent<UiRect>()->pivot = {0.5f, 1};
    auto& text = Drawn<platform::Text>(score);
    text.text = "0";
    text.fontSize = 52;
    text.color = kTitle;
    IconButton(s, "btnHudPause", &hud, {0, kBelowCeiling}, {20, -12}, 64, Glyph::Pause, kButtonQuiet)
        .GetComponent<UiRect>()
        ->pivot = {0, 1};
    GameObject& sound = IconButton(s, "btnHudSound", &hud, {1, kBelowCeiling}, {-20, -12}, 64,
                                   Glyph::SoundFull, kButtonQuiet);
    sound.GetComponent<UiRect>()->pivot = {1, 1};
    GameObject& hint = Rect(s, "hud-hint", &hud, {0.5f, 0.22f}, {0, 0}, {620, 64});
    Image(hint, ui_art::Rounded({620, 64}, 32, Color::Hex(0x05030f, 0.6f), Color{1, 1, 1, 0.25f}));
    Label(s, "hud-hint-label", &hint.transform(), {0, 0}, "tap, click or press space to jump", 30,
          Color::white(), 620);
}

void UnlockedNotice(Scene& s, Transform* canvas) {
    Transform& root = Screen(s, "HUDUnlocked", canvas, Color::clear());
    GameObject& panel = Rect(s, "panel-unlocked", &root, {1, kBelowCeiling}, {0, 0}, {380, 100});
    panel.GetComponent<UiRect>()->pivot = {1, 1};
    Image(panel, ui_art::Rounded({380, 100}, 24, kPanel, kButtonGold));
    GameObject& icon = Rect(s, "panel-unlocked-icon", &panel.transform(), {0, 0.5f}, {58, 0}, {72, 72});
    Image(icon, nullptr);
    auto& title =
        Label(s, "panel-unlocked-title", &panel.transform(), {60, 14}, "New Hero!", 32, kTitle, 250);
    title.alignment = platform::TextAnchor::Left;
    auto& caption =
        Label(s, "panel-unlocked-caption", &panel.transform(), {60, -22}, "UNLOCKED", 22, kSoft, 250);
    caption.alignment = platform::TextAnchor::Left;
    auto& slide = root.gameObject().AddComponent<game::CanvasPosTransition>();
    slide.rect.Reset(panel.GetComponent<UiRect>());
    // In under the sound button from beyond the right edge.
    slide.pos_show = {-20, -92};
    slide.pos_hide = {420, -92};
}

void Portada(Scene& s, Transform* canvas) {
    Transform& portada = Screen(s, "GUIPortada", canvas, kTitleDim);
    Label(s, "txtPortadaTitle", &portada, {0, 170}, "TICLES", 132, kTitle);
    Label(s, "txtPortadaHint", &portada, {0, 80}, "one touch jumps every ball", 30, kSoft);
    TextButton(s, "btnPortadaPlay", &portada, {0, -30}, {320, 100}, "PLAY", kButton, 44);
    // A few of the skins float beside the title, in the world under the screen's dimming; they
    // come to wherever the camera is and fade in each time the title shows.
    GameObject& balls = s.CreateObject("portada-balls", &portada);
    balls.AddComponent<game::UiGameObject>();
    const Vec2 spots[] = {{-330, 150}, {-400, 40}, {330, 150}, {400, 40}};
    for (int i = 0; i < 4; ++i) {
        GameObject& ball = s.CreateObject("portada-ball", &balls.transform());
        ball.transform().SetLocalPosition({spots[i].x, spots[i].y, 0});
        ball.transform().SetLocalScale({i % 2 ? 0.8f : 1.2f, i % 2 ? 0.8f : 1.2f, 1});
        auto& sprite = ball.AddComponent<platform::SpriteRenderer>();
        sprite.sprite = Art::Get().ball(i + 1);
        sprite.sortingLayerName = "Hero";
    }
    TextButton(s, "btn-go-songs", &portada, {-130, -150}, {230, 70}, "SONGS", kButtonQuiet, 28);
    TextButton(s, "btn-go-skins", &portada, {130, -150}, {230, 70}, "HEROES", kButtonQuiet, 28);
    TextButton(s, "btn-portada-settings", &portada, {-130, -235}, {230, 60}, "SETTINGS", kButtonQuiet, 26);
    TextButton(s, "btn-portada-replays", &portada, {130, -235}, {230, 60}, "REPLAYS", kButtonQuiet, 26);
    // Corner buttons keep clear of the ceiling and floor rows whatever the window's shape.
    IconButton(s, "btnPortadaSound", &portada, {0, 0.1f}, {56, 64}, 72, Glyph::SoundFull, kButtonQuiet);
    IconButton(s, "btn-portada-info", &portada, {0, 0.1f}, {146, 64}, 72, Glyph::Info, kButtonQuiet);
    IconButton(s, "btnPortadaRate", &portada, {1, 0.1f}, {-56, 64}, 72, Glyph::Star, kButtonGold);
    const char* links[] = {"btn-portada-fb", "btn-portada-tw", "btn-portada-ios", "btn-portada-android"};
    for (int i = 0; i < 4; ++i)
        IconButton(s, links[i], &portada, {1, 0.1f}, {-146.0f - 90.0f * i, 64}, 72, Glyph::Play,
                   kButtonQuiet);
}

void GameOver(Scene& s, Transform* canvas) {
    Transform& over = Screen(s, "GUIGameOver", canvas, kDim);
    GameObject& panel = Panel(s, "gameover-panel", &over, {0, 10}, {720, 530});
    Transform* p = &panel.transform();
    Label(s, "txtGameOverTitle", p, {0, 205}, "GAME OVER", 60, kTitle);
    GameObject& hero = Rect(s, "gameover-hero", p, {0.5f, 0.5f}, {-230, 85}, {120, 120});
    Image(hero, Art::Get().ball(0));
    Label(s, "txtScoreCaption", p, {40, 145}, "SCORE", 24, kSoft, 400);
    Label(s, "txtScore", p, {40, 88}, "0", 96, Color::white(), 400);
    Label(s, "txtBest", p, {40, 25}, "", 34, kTitle, 400);
    // This run's number on the song, and the song's own best (set by the HUD's progress).
    auto& attempt = Label(s, "txt-go-attempt", p, {0, -8}, "", 20, kSoft, 660);
    if (auto* progress = canvas->gameObject().GetComponent<game::RunProgress>())
        progress->overInfo.Reset(&attempt);
    TextButton(s, "btn-go-retry", p, {-115, -75}, {300, 96}, "RETRY", kButton, 42);
    TextButton(s, "btn-go-watch", p, {165, -75}, {220, 80}, "WATCH REPLAY", kButtonQuiet, 22);
    TextButton(s, "btn-go-replays", p, {-265, 205}, {150, 56}, "REPLAYS", kButtonQuiet, 20);
    TextButton(s, "btn-go-songs", p, {-230, -180}, {200, 70}, "SONGS", kButtonQuiet, 26);
    TextButton(s, "btn-go-skins", p, {0, -180}, {200, 70}, "HEROES", kButtonQuiet, 26);
    // The advert pays for a life that the run spends at once: it goes on, shielded.
    TextButton(s, "btn-continue", p, {230, -180}, {200, 70}, "CONTINUE (AD)", kButtonGo, 22);
    Label(s, "txt-go-noad", p, {230, -236}, "", 18, kTitle, 240);
    IconButton(s, "btn-go-rate", p, {1, 1}, {-50, -50}, 64, Glyph::Star, kButtonGold);
    const char* links[] = {"btn-go-fb", "btn-go-tw", "btn-go-ios", "btn-go-android"};
    for (int i = 0; i < 4; ++i)
        IconButton(s, links[i], &over, {0.5f, 0.1f}, {-135.0f + 90.0f * i, 30}, 64, Glyph::Play,
                   kButtonQuiet);
}

void Continue(Scene& s, Transform* canvas) {
    Transform& offer = Screen(s, "GUIContinue", canvas, kDim);
    offer.gameObject().AddComponent<game::CanvasTransition>();
    GameObject& panel = Panel(s, "continue-panel", &offer, {0, 0}, {640, 470});
    Transform* p = &panel.transform();
    Label(s, "txtContinueTitle", p, {0, 165}, "CONTINUE?", 56, kTitle);
    GameObject& heart = Rect(s, "continue-heart", p, {0.5f, 0.5f}, {-40, 90}, {56, 56});
    Image(heart, ui_art::GlyphSprite(Glyph::Heart), kButtonGold);
    auto& lives = Label(s, "txt-continue-lives", p, {58, 90}, "0", 44, Color::white(), 120);
    lives.alignment = platform::TextAnchor::Left;
    Label(s, "txtContinueCaption", p, {0, 40}, "spare lives", 24, kSoft);
    GameObject& spend =
        TextButton(s, "btn-continue-spend", p, {0, -40}, {360, 90}, "USE A LIFE", kButtonGo, 36);
    TextButton(s, "btn-continue-watch", p, {0, -40}, {360, 90}, "WATCH AN AD", kButtonGo, 36);
    // Said when WATCH AN AD finds nothing to show.
    Label(s, "txt-continue-noad", p, {0, -104}, "", 22, kTitle, 560);
    TextButton(s, "btn-continue-close", p, {0, -155}, {240, 64}, "NO THANKS", kButtonQuiet, 26);
    // The spent life resumes the run at once: the offer takes itself off the screen.
    platform::Ref<GameObject> self(&offer.gameObject());
    spend.GetComponent<platform::Button>()->onClick.Subscribe([self] {
        if (self) self->SendMessage("Hide");
    });
    GameObject& track = Rect(s, "continue-track", p, {0.5f, 0}, {0, 24}, {560, 14});
    Image(track, ui_art::Rounded({560, 14}, 7, kTrack, Color::clear()));
    track.AddComponent<platform::RectMask>();
    GameObject& bar = Rect(s, "continue-bar", &track.transform(), {0, 0.5f}, {0, 0}, {560, 14});
    bar.GetComponent<UiRect>()->pivot = {0, 0.5f};
    Image(bar, ui_art::Rounded({560, 14}, 7, kBar, Color::clear()));
    bar.AddComponent<game::ContinueBar>();
}

void Pause(Scene& s, Transform* canvas) {
    Transform& pause = Screen(s, "GUIPause", canvas, kDim);
    pause.gameObject().AddComponent<game::CanvasTransition>();
    GameObject& panel = Panel(s, "pause-panel", &pause, {0, 0}, {520, 470});
    Transform* p = &panel.transform();
    Label(s, "txtPauseTitle", p, {0, 170}, "PAUSED", 60, kTitle);
    TextButton(s, "btnPauseResume", p, {0, 55}, {320, 90}, "RESUME", kButtonGo, 38);
    TextButton(s, "btnPauseReplay", p, {0, -55}, {320, 80}, "START OVER", kButtonQuiet, 30);
    TextButton(s, "btn-pause-settings", p, {0, -155}, {320, 80}, "SETTINGS", kButtonQuiet, 30);
}

void Info(Scene& s, Transform* canvas) {
    Transform& info = Screen(s, "GUIInfo", canvas, kDim);
    info.gameObject().AddComponent<game::CanvasTransition>();
    GameObject& panel = Panel(s, "info-panel", &info, {0, 10}, {900, 530});
    Transform* p = &panel.transform();
    Label(s, "txtInfoTitle", p, {0, 205}, "TICLES", 64, kTitle);
    const char* lines[] = {
        "A one-touch arcade game: run, jump, collect and split to the beat.",
        "Made by the Ticles team with our own little engine.",
        "",
        "Built on Box2D, SDL2, SDL2_ttf, libsndfile, FFmpeg, libsoxr,",
        "FFTW, nlohmann-json and CLI11. Text set in the DejaVu fonts.",
        "Songs and sounds come from the game's own synthesiser.",
    };
    for (int i = 0; i < 6; ++i)
        Label(s, "txtInfoLine" + std::to_string(i), p, {0, 120.0f - 42.0f * i}, lines[i], 26, kSoft, 860);
    Label(s, "txtInfoRenderer", p, {0, -128}, RendererLine(), 20, kSoft, 860);
    TextButton(s, "btn-quillnet-link", p, {-150, -190}, {260, 64}, "OUR WEBSITE", kButtonQuiet, 24);
    TextButton(s, "btn-quillnet-terms", p, {150, -190}, {260, 64}, "TERMS", kButtonQuiet, 24);
    IconButton(s, "btn-info-close", p, {1, 1}, {-50, -50}, 64, Glyph::Close, kButton);
}

// A picker panel slides up from below on "showing" and back down on "hiding"; it starts hidden.
void Slides(GameObject* panel) {
    if (!panel) return;
    auto& anim = panel->AddComponent<platform::Animator>();
    anim.states = {{"hidden", {0, -900}, 0, false}, {"shown", {0, 0}, 1, true}};
    anim.transitions = {{"showing", "shown", 0.35f, platform::Ease::OutCubic},
                        {"hiding", "hidden", 0.3f, platform::Ease::InCubic}};
    anim.entryState = "hidden";
}

void Preload(Scene& s, Transform* canvas) {
    Transform& preload = Screen(s, "GUIPreload", canvas, Color::Hex(0x0b0820));
    Label(s, "txtPreloadTitle", &preload, {0, 40}, "TICLES", 96, kTitle);
    Label(s, "txtPreload", &preload, {0, -50}, "loading", 32, kSoft);
}

}  // namespace

void BuildScreens(Scene& s) {
    order = 0;
    GameObject& canvas = FullScreen(s, "Canvas", nullptr);
    canvas.AddComponent<game::UiManager>();
    auto& input = canvas.AddComponent<game::InputControl>();
    Transform* c = &canvas.transform();
    Frost(s, c);
    Hud(s, c);
    UnlockedNotice(s, c);
    Portada(s, c);
    GameOver(s, c);
    Continue(s, c);
    Pause(s, c);
    Info(s, c);
    BuildSettingsScreen(s, c);
    Preload(s, c);
    BuildReplayList(s, c);
    BuildDailyScreens(s, c);
    // Last, so that they cover every other screen.
    PickerScreens pickers = BuildPickerScreens(s, canvas.transform());
    Slides(pickers.songs);
    Slides(pickers.skins);
    input.focusRing.Reset(&BuildFocusRing(s, c));
}

void ConfigureGuiManager(game::GuiManager& gui) {
    gui.bannerSafeArea = tuning::kBannerSafeArea;
    gui.soundClick = Sound("click");
    gui.soundNewBest = Sound("newbest");
    gui.effectsOnly = ui_art::IconButton(Glyph::SoundEffects, kButtonQuiet);
    gui.soundOff = ui_art::IconButton(Glyph::SoundOff, kButtonQuiet);
    gui.song_icon = ui_art::GlyphSprite(Glyph::Note);
    gui.skin_icon = Art::Get().ball(0);
    gui.defaultHeroSkin = Art::Get().ball(0);
    // The desktop build has no store page and no social or studio pages: their buttons stay
    // hidden, and rating opens nothing.
    gui.facebookUrl.clear();
    gui.twitterUrl.clear();
    gui.termsUrl.clear();
    gui.quillnetbUrl.clear();
    gui.appstoreUrl.clear();
    gui.googleplayUrl.clear();
    gui.webUrl.clear();
    gui.package.clear();
    gui.iosUrl.clear();
}

}  // namespace scene
