#pragma once
// Every screen of the game and every button press. The screens' visibility flags are
// class-wide: each run reloads the scene, and the fresh manager puts the freshly built screens
// back as the flags say before the first frame. Button presses arrive from the UI relay as
// identifiers and are dispatched by exact comparison; each press ends with the click sound.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Host.h"

namespace platform {
class AudioClip;
class Sprite;
class Text;
class UiImage;
}  // namespace platform

namespace game {

struct SongDTO;
struct SkinDTO;
class VerticalImageSlider;
class VerticalSongSlider;

class GuiManager : public platform::ComponentT<GuiManager> {
public:
    // --- Class-wide (survive reloads) ---
    static inline platform::Ref<GuiManager> _instance;
    static inline bool isPortadaShow = false;
    static inline bool isGameOverShow = false;
    static inline bool isPauseShow = false;  // decides the global time scale
    static inline bool isPreloadShow = false;
    static inline bool isInfoShow = false;
    static inline bool isContinueShow = false;
    static inline bool isSettingsShow = false;  // settings screen shown (over the title or pause screen)
    // The pointer is over the HUD sound button: the game manager then takes no touch as the
    // start of the run.
    static inline bool mouseOnSound = false;
    static inline bool sharingIsCaring = false;  // cleared before the first frame; nothing sets it
    // The jump hint shows on the waiting screen until the first touch of the process's first run.
    static inline bool flagHint = true;
    // "btn-go-watch" on the game-over screen: whoever keeps the replays plays the run just lost.
    static inline platform::Event<> onWatchReplay;

    // --- Settings (scene) ---
    std::shared_ptr<platform::AudioClip> soundClick;    // after every button press
    std::shared_ptr<platform::AudioClip> soundNewBest;  // with "NEW BEST!"
    std::shared_ptr<platform::Sprite> effectsOnly;      // sound icon: effects only
    std::shared_ptr<platform::Sprite> soundOff;         // sound icon: silence
    std::shared_ptr<platform::Sprite> song_icon;        // unlocked notice: a song
    std::shared_ptr<platform::Sprite> skin_icon;        // unlocked notice: a skin
    std::shared_ptr<platform::Sprite>
        defaultHeroSkin;  // game-over hero icon while no skin catalogue is loaded

    // --- Looked up by name at creation ---
    platform::Ref<platform::GameObject> portadaGUI;         // "GUIPortada"
    platform::Ref<platform::GameObject> gameOverGUI;        // "GUIGameOver"
    platform::Ref<platform::GameObject> gameHUD;            // "HUDCanvas"
    platform::Ref<platform::GameObject> pauseGUI;           // "GUIPause"
    platform::Ref<platform::GameObject> preloadGUI;         // "GUIPreload"
    platform::Ref<platform::GameObject> infoGUI;            // "GUIInfo"
    platform::Ref<platform::GameObject> skinsGUI;           // "GUISkins"
    platform::Ref<platform::GameObject> songsGUI;           // "GUISongs"
    platform::Ref<platform::GameObject> continueGUI;        // "GUIContinue"
    platform::Ref<platform::GameObject> unlockedHUD;        // "HUDUnlocked"
    platform::Ref<platform::GameObject> settingsGUI;        // "GUISettings" (optional)
    platform::Ref<VerticalImageSlider> skinsGUISlider;      // the first on "GUISkins" or below
    platform::Ref<VerticalSongSlider> songsGUISlider;       // the first on "GUISongs" or below
    platform::Ref<platform::GameObject> btnSongsMuteCheck;  // "panel-songs-mute-check"
    platform::Ref<platform::GameObject> btnHudSound;        // "btnHudSound"
    platform::Ref<platform::GameObject> btnContinueWatch;   // "btn-continue-watch"
    platform::Ref<platform::GameObject> btnGoContinue;      // "btn-continue" (game over)
    platform::Ref<platform::GameObject> btnGoWatch;         // "btn-go-watch" (game over)
    platform::Ref<platform::GameObject> btnContinueSpend;   // "btn-continue-spend"
    platform::Ref<platform::Text> txtContinueLives;         // "txt-continue-lives"
    platform::Ref<platform::UiImage> panelUnlockedIcon;     // "panel-unlocked-icon" in "HUDUnlocked"
    platform::Ref<platform::Text> panelUnlockedTitle;       // first label of "panel-unlocked"
    platform::Ref<platform::Text> txtBest;                  // "txtBest"
    platform::Ref<platform::Text> txtScore;                 // "txtScore"
    platform::Ref<platform::UiImage> gameoverHeroIcon;      // "gameover-hero"
    platform::Ref<platform::GameObject> hudHint;            // "hud-hint" (optional)
    platform::Ref<platform::Text> hudHintLabel;             // "hud-hint-label" (optional)
    platform::Ref<platform::Text> txtContinueNoAd;          // "txt-continue-noad" (optional)
    platform::Ref<platform::Text> txtGoNoAd;                // "txt-go-noad" (optional)

    // The banner's strip along the bottom, in reference pixels (width, height; 0: none). It is
    // reserved whether a banner shows or not, so that no screen moves when one comes or goes:
    // every screen keeps its controls above it (UiRect::keepClear).
    platform::Vec2 bannerSafeArea{};

    // --- Links (scene); an empty one hides the buttons that would open it ---
    std::string facebookUrl = "https://fb.me/";
    std::string twitterUrl = "http";
    std::string termsUrl = "http";
    std::string quillnetbUrl = "http";
    std::string appstoreUrl = "https://www.apple.com/";
    std::string googleplayUrl = "http";
    std::string webUrl = "https://www.facebook.com/";  // no operation reads it
    std::string package = "com.ticles.game";           // the store page: "market://details?id=" + package
    std::string iosUrl = "itms-apps://";               // no operation reads it

    bool isReady = false;  // the screens are set up; the game manager leaves the loading screen then

    static GuiManager* instance();
    // Every class-wide value back to its start-of-process value (tests, a fresh process).
    static void ResetClassState();

    // --- Hooks ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMessage(std::string_view name) override;

    // --- Screens ---
    void ShowPreload(bool show);
    void ShowPortada(bool show);
    void ShowGameOver(bool show);
    void UpdateGameOverIcon();
    void OnNewBest();
    void ShowPause(bool show);
    void ShowInfo(bool show);
    void ShowContinue(bool show, bool acept);
    void ShowSettings(bool show);
    void UpdateContinue();
    void ShowFbLogin(bool show);
    void UnlockSkin(int i, const SkinDTO& o);
    void UnlockSong(int i, const SongDTO& o);
    void ShowUnlocked();
    void HideUnlocked();
    void EvalSoundState();
    void EvalMuteState();
    void EvalTime();
    void GotoRate();

    // --- From the UI relay ---
    // A null identifier (a default string_view) is accepted like an unknown one.
    void OnButtonClick(std::string_view id);
    void OnButtonEnter(std::string_view id);
    void OnButtonExit(std::string_view id);
    void OnTextEndEdit(std::string_view id) {}
    void OnTextValueChange(std::string_view id) {}

    // The screen on top, by the flags: "preload", "settings", "portada", "gameover", "continue",
    // "pause", "info" or "hud".
    std::string screen() const;
    // The names of the screens shown now, in lookup order.
    std::vector<std::string> VisibleScreens() const;

    // The difficulty of the level generator back to the start of a run.
    static void LevelReset();

private:
    void ApplyHudRule();
    void SoundButtonCycle();
    void StopCountdown();
    void Open(const std::string& url);
    void HideEmptyLinks();
    // Advert flows through the ads manager. Without one (a scene with no ads), an interstitial's
    // continuation runs at once and a rewarded advert earns nothing.
    void ShowInterstitialAd(std::function<void()> onClosed);
    void ShowRewardedAd(std::function<void()> onReward);
    void RetryContinuation();
    void ContinueContinuation();

    std::string lastState_;  // the game manager's state in the last frame
};

}  // namespace game
