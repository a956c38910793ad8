#pragma once
// Screens and button dispatch. For now: which screen is up, readiness, and the buttons that
// drive a run; the screens themselves arrive with the user interface.

#include <string>
#include <string_view>

#include "platform/core/Host.h"

namespace platform {
class Text;
}

namespace game {

struct SkinDTO;
struct SongDTO;
class VerticalImageSlider;
class VerticalSongSlider;

class GuiManager : public platform::ComponentT<GuiManager> {
public:
    // --- Screens, looked up by name before the first frame ---
    platform::Ref<platform::GameObject> screenPreload, screenPortada, screenHud, screenContinue, screenGameOver;
    platform::Ref<platform::Text> txtContinueLives, txtGoScore, txtGoBest, txtGoNewBest;
    // The continue offer's two ways to pay, and the game-over screen's rewarded continue.
    platform::Ref<platform::GameObject> btnContinueWatch, btnContinueSpend, btnGoContinue;
    // The picker panels and their lists (visible when looked up; closed before the first frame).
    platform::Ref<platform::GameObject> skinsGUI, songsGUI, btnSongsMuteCheck;
    platform::Ref<VerticalImageSlider> skinsGUISlider;
    platform::Ref<VerticalSongSlider> songsGUISlider;

    bool isReady = false;  // set once the screens are set up (before the first frame)
    static inline bool mouseOnSound = false;  // the pointer is over the HUD sound button

    static inline platform::Ref<GuiManager> _instance;
    static GuiManager* instance();

    void Start() override;

    void ShowPreload(bool show);
    void ShowPortada(bool show);
    void ShowContinue(bool show, bool acept);
    void ShowGameOver(bool show);
    // An entry was unlocked: its picker row shows it.
    void UnlockSkin(int i, const SkinDTO& o);
    void UnlockSong(int i, const SongDTO& o);
    // A UI control reports its identifier; unknown identifiers are logged and ignored.
    void OnButtonClick(std::string_view id);
    void OnButtonEnter(std::string_view id);
    void OnButtonExit(std::string_view id);

    // The screen currently up: "preload", "portada", "hud", "continue", "gameover".
    const std::string& screen() const { return screen_; }

    // The difficulty of the level generator back to the start of a run.
    static void LevelReset();

private:
    void Show(const char* name);
    // Retry after an interstitial; continue after a rewarded ad.
    void StartAdFlow(std::string_view id);
    void ShowPanel(platform::GameObject* panel, bool show);
    std::string screen_ = "hud";
};

}  // namespace game
