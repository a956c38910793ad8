#include "game/frontend/GuiManager.h"

#include "game/ads/AdsManager.h"
#include "game/flow/FindOnce.h"
#include "game/flow/GameManager.h"
#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "game/frontend/VerticalImageSlider.h"
#include "game/frontend/VerticalSongSlider.h"
#include "game/level/BlockChunk.h"
#include "game/music/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace game {

GuiManager* GuiManager::instance() { return FindOnce(_instance); }

void GuiManager::Start() {
    auto find = [](platform::Ref<platform::GameObject>& slot, const char* name) { slot.Reset(platform::FindObject(name)); };
    auto text = [](platform::Ref<platform::Text>& slot, const char* name) {
        if (platform::GameObject* o = platform::FindObject(name)) slot.Reset(o->GetComponent<platform::Text>());
    };
    find(screenPreload, "Preload");
    find(screenPortada, "Portada");
    find(screenHud, "Hud");
    find(screenContinue, "Continue");
    find(screenGameOver, "GameOver");
    text(txtContinueLives, "txtContinueLives");
    text(txtGoScore, "txtGoScore");
    text(txtGoBest, "txtGoBest");
    text(txtGoNewBest, "txtGoNewBest");
    find(btnContinueWatch, "btn-continue-watch");
    find(btnContinueSpend, "btn-continue-spend");
    find(btnGoContinue, "btn-continue");
    find(skinsGUI, "GUISkins");
    find(songsGUI, "GUISongs");
    find(btnSongsMuteCheck, "panel-songs-mute-check");
    if (SoundManager* sound = SoundManager::instance(); sound && btnSongsMuteCheck)
        btnSongsMuteCheck->SetActive(sound->isMusicMute());
    if (skinsGUI) skinsGUISlider.Reset(skinsGUI->GetComponentInChildren<VerticalImageSlider>());
    if (songsGUI) songsGUISlider.Reset(songsGUI->GetComponentInChildren<VerticalSongSlider>());
    if (SkinsManager* skins = SkinsManager::instance(); skins && skinsGUISlider)
        skinsGUISlider->SetSelected(skins->GetSelectedIndex());
    if (SongsManager* songs = SongsManager::instance(); songs && songsGUISlider)
        songsGUISlider->SetSelected(songs->GetSelectedIndex());
    ShowPanel(skinsGUI.get(), false);
    ShowPanel(songsGUI.get(), false);
    Show(screen_.c_str());
    isReady = true;
}

// One screen at a time; the HUD shows during play (and under the continue offer).
void GuiManager::Show(const char* name) {
    screen_ = name;
    auto set = [](platform::Ref<platform::GameObject>& o, bool on) {
        if (o) o->SetActive(on);
    };
    set(screenPreload, screen_ == "preload");
    set(screenPortada, screen_ == "portada");
    set(screenHud, screen_ == "hud" || screen_ == "continue");
    set(screenContinue, screen_ == "continue");
    set(screenGameOver, screen_ == "gameover");
}

void GuiManager::ShowPreload(bool show) {
    if (show) {
        Show("preload");
    } else if (screen_ == "preload") {
        Show("hud");
    }
}

void GuiManager::ShowPortada(bool show) {
    if (show) {
        Show("portada");
    } else if (screen_ == "portada") {
        Show("hud");
    }
}

void GuiManager::ShowContinue(bool show, bool acept) {
    if (show) {
        GameManager* gm = GameManager::instance();
        int lives = gm ? gm->lives : 0;
        if (txtContinueLives)
            txtContinueLives->text = lives > 0 ? "spare lives: " + std::to_string(lives) : "no spare lives left";
        // No life to spend: a rewarded ad pays for one, when rewarded ads are on.
        AdsManager* ads = AdsManager::instance();
        if (btnContinueSpend) btnContinueSpend->SetActive(lives > 0);
        if (btnContinueWatch) btnContinueWatch->SetActive(lives <= 0 && ads && ads->RewardedOffered());
    }
    Show(show ? "continue" : "hud");
}

void GuiManager::ShowGameOver(bool show) {
    if (show) {
        if (GameManager* gm = GameManager::instance()) {
            if (txtGoScore) txtGoScore->text = "score " + std::to_string(gm->score);
            if (txtGoBest) txtGoBest->text = "best " + std::to_string(gm->best);
            if (txtGoNewBest) txtGoNewBest->text = gm->isnewscore ? "NEW BEST!" : "";
        }
        AdsManager* ads = AdsManager::instance();
        if (btnGoContinue) btnGoContinue->SetActive(ads && ads->RewardedOffered());
    }
    Show(show ? "gameover" : "hud");
}

void GuiManager::OnButtonClick(std::string_view id) {
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    if (id == "btnPortadaPlay") {
        BlockChunk::T_FIRST_TIME = 1;
        gm->GameRestart();
    } else if (id == "btn-go-retry") {
        StartAdFlow(id);
    } else if (id == "btn-continue" || id == "btn-continue-watch") {
        StartAdFlow(id);
    } else if (id == "btn-go-skins") {
        ShowPanel(skinsGUI.get(), true);
    } else if (id == "btn-go-songs") {
        ShowPanel(songsGUI.get(), true);
    } else if (id == "btn-panel-skins-close") {
        ShowPanel(skinsGUI.get(), false);
        // A locked skin in the middle is not taken: the catalogue keeps the selection.
        if (SkinsManager* skins = SkinsManager::instance(); skins && skinsGUISlider)
            skins->SetSelectedIndex(skinsGUISlider->GetSelected());
    } else if (id == "btn-panel-songs-close") {
        ShowPanel(songsGUI.get(), false);
        if (SongsManager* songs = SongsManager::instance(); songs && songsGUISlider)
            songs->SetSelectedIndex(songsGUISlider->GetSelected());
    } else if (id == "btn-panel-songs-mute") {
        if (SoundManager* sound = SoundManager::instance()) {
            sound->MuteMusic(!sound->isMusicMute());
            if (btnSongsMuteCheck) btnSongsMuteCheck->SetActive(sound->isMusicMute());
        }
    } else if (id == "btn-continue-spend") {
        gm->Continue(true);
    } else if (id == "btn-continue-close") {
        gm->Continue(false);
    } else {
        platform::Log::Warning("unknown button id \"" + std::string(id) + "\" ignored");
    }
}

// The ad flows of the retry and continue buttons. The continuations look the managers up when
// they run: a rewarded one runs 0.5 s after the reward, by when the scene may have changed.
void GuiManager::StartAdFlow(std::string_view id) {
    auto retry = [] {
        if (GuiManager* gui = instance()) gui->ShowGameOver(false);
        LevelReset();
        if (GameManager* gm = GameManager::instance()) gm->GameRestart();
    };
    auto resume = [] {
        GuiManager* gui = instance();
        if (gui && gui->screenGameOver) gui->screenGameOver->SetActive(false);
        if (GameManager* gm = GameManager::instance()) {
            gm->AddLives(1);
            gm->Continue(true);  // spends the life just earned and resumes the run
        }
    };
    AdsManager* ads = AdsManager::instance();
    if (id == "btn-go-retry") {
        if (ads) {
            ads->ShowInterstitialAd(retry);
        } else {
            retry();  // no ads manager: as when no interstitial is ready
        }
    } else if (ads) {
        ads->ShowRewardedAd(resume);
    }
}

// The picker panels open and close at once; the panel's own opening animation comes with the
// screens' animation controller.
void GuiManager::ShowPanel(platform::GameObject* panel, bool show) {
    if (panel) panel->SetActive(show);
}

void GuiManager::UnlockSkin(int i, const SkinDTO& o) {
    if (skinsGUISlider) skinsGUISlider->UpdateSkin(i, o);
}

void GuiManager::UnlockSong(int i, const SongDTO& o) {
    if (songsGUISlider) songsGUISlider->UpdateSong(i, o);
}

void GuiManager::LevelReset() {
    BlockChunk::LEVEL = 2;
    BlockChunk::T_FIRST_TIME = 1;
    BlockChunk::COUNT = 0;
}

void GuiManager::OnButtonEnter(std::string_view id) {
    if (id == "btnHudSound") mouseOnSound = true;
}

void GuiManager::OnButtonExit(std::string_view id) {
    if (id == "btnHudSound") mouseOnSound = false;
}

}  // namespace game
