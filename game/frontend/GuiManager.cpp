/*
 * Shows and hides the game's screens and turns button ids into actions. Awake finds the screen
 * objects while they are all shown, Start then hides those whose flag is down, and from there the
 * Show methods keep flag and object in step. OnButtonClick is the one entrance for presses, the
 * continue bar's timeout included, and passes them on to GameManager, the catalogues, the sound
 * manager or the adverts. Adverts answer later through callbacks that look the manager up again,
 * because the scene may have been reloaded meanwhile.
 */
#include "game/frontend/GuiManager.h"

#include <utility>

#include "game/ads/AdsManager.h"
#include "game/flow/FindOnce.h"
#include "game/flow/GameManager.h"
#include "game/flow/MyExtensions.h"
#include "game/frontend/CanvasPosTransition.h"
#include "game/frontend/ContinueBar.h"
#include "game/frontend/SettingsPanel.h"
#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "game/frontend/VerticalImageSlider.h"
#include "game/frontend/VerticalSongSlider.h"
#include "game/level/BlockChunk.h"
#include "game/music/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {

using platform::GameObject;

// A descendant by name, shown or not: controls inside a panel that hides itself at creation
// are still found.
GameObject* FindChild(GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (platform::Transform* c : root->transform().children()) {
        // Depth first: a child's whole subtree is searched before its next sibling, so of two
        // objects with the same name the first one met in that order wins.
        if (c->gameObject().name() == name) return &c->gameObject();
        if (GameObject* g = FindChild(&c->gameObject(), name)) return g;
    }
    return nullptr;
}

template <class T>
T* On(std::string_view name) {
    GameObject* o = platform::FindObject(name);
    // Null both when no shown object has the name and when the object lacks the component. The
    // Refs filled from it are therefore tested before each use.
    return o ? o->GetComponent<T>() : nullptr;
}

void SetVisible(const platform::Ref<GameObject>& o, bool show) {
    if (o) o->SetActive(show);
}

void Trigger(const platform::Ref<GameObject>& panel, const char* trigger) {
    if (!panel) return;
    if (auto* anim = panel->GetComponent<platform::Animator>()) anim->SetTrigger(trigger);
}

}  // namespace

GuiManager* GuiManager::instance() {
    return FindOnce(_instance);
}

// Puts the flags back to their starting values. Only flagHint starts true, so that a new run shows
// its hint. With the replay listeners cleared, the watch button stays hidden until somebody
// subscribes again.
void GuiManager::ResetClassState() {
    _instance.Reset();
    isPortadaShow = isGameOverShow = isPauseShow = isPreloadShow = isInfoShow = isContinueShow = false;
    isSettingsShow = false;
    mouseOnSound = false;
    sharingIsCaring = false;
    flagHint = true;
    onWatchReplay.Clear();
}

// The lookup by name finds only shown objects, so every screen starts shown in the scene.
void GuiManager::Awake() {
    platform::UiRect::SetReservedBottom(bannerSafeArea);
    portadaGUI.Reset(platform::FindObject("GUIPortada"));
    gameOverGUI.Reset(platform::FindObject("GUIGameOver"));
    gameHUD.Reset(platform::FindObject("HUDCanvas"));
    pauseGUI.Reset(platform::FindObject("GUIPause"));
    preloadGUI.Reset(platform::FindObject("GUIPreload"));
    infoGUI.Reset(platform::FindObject("GUIInfo"));
    skinsGUI.Reset(platform::FindObject("GUISkins"));
    songsGUI.Reset(platform::FindObject("GUISongs"));
    continueGUI.Reset(platform::FindObject("GUIContinue"));
    unlockedHUD.Reset(platform::FindObject("HUDUnlocked"));
    settingsGUI.Reset(platform::FindObject("GUISettings"));
    // The sliders are taken from the two panels found above, so these lines must stay after those
    // lookups.
    if (skinsGUI) skinsGUISlider.Reset(skinsGUI->GetComponentInChildren<VerticalImageSlider>());
    if (songsGUI) songsGUISlider.Reset(songsGUI->GetComponentInChildren<VerticalSongSlider>());
    btnSongsMuteCheck.Reset(platform::FindObject("panel-songs-mute-check"));
    btnHudSound.Reset(platform::FindObject("btnHudSound"));
    btnContinueWatch.Reset(platform::FindObject("btn-continue-watch"));
    btnGoContinue.Reset(platform::FindObject("btn-continue"));
    btnGoWatch.Reset(platform::FindObject("btn-go-watch"));
    btnContinueSpend.Reset(platform::FindObject("btn-continue-spend"));
    txtContinueLives.Reset(On<platform::Text>("txt-continue-lives"));
    txtContinueNoAd.Reset(On<platform::Text>("txt-continue-noad"));
    txtGoNoAd.Reset(On<platform::Text>("txt-go-noad"));
    // A missing HUD gives a null panel, and FindChild passes null on, so the icon and title Refs
    // simply stay empty and the notices appear without them.
    GameObject* unlockedPanel = FindChild(unlockedHUD.get(), "panel-unlocked");
    if (GameObject* icon = FindChild(unlockedPanel, "panel-unlocked-icon"))
        panelUnlockedIcon.Reset(icon->GetComponentInChildren<platform::UiImage>(true));
    if (unlockedPanel) panelUnlockedTitle.Reset(unlockedPanel->GetComponentInChildren<platform::Text>(true));
    txtBest.Reset(On<platform::Text>("txtBest"));
    txtScore.Reset(On<platform::Text>("txtScore"));
    gameoverHeroIcon.Reset(On<platform::UiImage>("gameover-hero"));
    hudHint.Reset(platform::FindObject("hud-hint"));
    hudHintLabel.Reset(On<platform::Text>("hud-hint-label"));
}

// Hiding has to wait until Awake has run, or the lookups by name would miss the hidden screens.
// The skin and song panels are not touched here: they are opened and closed by animator triggers
// and have no flag.
void GuiManager::Start() {
    SetVisible(gameHUD, !isPortadaShow);  // the title flag only, unlike the HUD rule
    SetVisible(portadaGUI, isPortadaShow);
    SetVisible(preloadGUI, isPreloadShow);
    SetVisible(gameOverGUI, isGameOverShow);
    SetVisible(pauseGUI, isPauseShow);
    SetVisible(infoGUI, isInfoShow);
    SetVisible(continueGUI, isContinueShow);
    SetVisible(settingsGUI, isSettingsShow);
    EvalSoundState();
    EvalMuteState();
    // The pickers start on the selected entries; a name the catalogue does not know picks the first.
    if (SkinsManager* skins = SkinsManager::instance(); skins && skinsGUISlider) {
        // The slider takes the catalogue's index, and the panel's close button later hands
        // GetSelected back to the catalogue. Both must therefore keep their entries in the same
        // order.
        const SkinDTO* skin = skins->GetSelectedSkin();
        int i = skin ? skins->FindIndex(skin->name) : -1;
        skinsGUISlider->SetSelected(i < 0 ? 0 : i);
    }
    if (SongsManager* songs = SongsManager::instance(); songs && songsGUISlider) {
        const SongDTO* song = songs->GetSelectedSong();
        int i = song ? songs->FindIndex(song->name) : -1;
        songsGUISlider->SetSelected(i < 0 ? 0 : i);
    }
    HideEmptyLinks();
    UpdateGameOverIcon();
    isReady = true;
    sharingIsCaring = false;
}

void GuiManager::Update() {
    if (!hudHint) return;
    GameManager* gm = GameManager::instance();
    if (gm) {
        // A continue stands the run still until a touch: say so, as at the run's start. (A
        // retry reloads the scene, and with it the hint's first words.)
        const std::string& state = gm->state();
        // Reacts to the change of state, not to the state: Offer in one frame and Waiting in the
        // next raises the hint once, because lastState_ is Waiting from then on.
        if (state == "Waiting" && (lastState_ == "Offer" || lastState_ == "Over")) {
            flagHint = true;
            if (hudHintLabel) hudHintLabel->text = "tap to go on: your ball has a shield";
        }
        lastState_ = state;
    }
    // Once the run is ready the hint stays off, even if flagReady drops later, until a continue or
    // ResetClassState raises flagHint again.
    if (gm && gm->flagReady) flagHint = false;
    bool show = flagHint && gm && gm->flagEnabled && !gm->flagReady;
    // Compared first so that SetActive is called only on a change and not in every frame.
    if (hudHint->activeSelf() != show) hudHint->SetActive(show);
}

void GuiManager::OnMessage(std::string_view name) {
    // The string must match the one ShowUnlocked gives to Invoke, or the notice would never be
    // taken down.
    if (name == "HideUnlocked") HideUnlocked();
}

// --- Screens ---

void GuiManager::ApplyHudRule() {
    // Pause, info, settings and the continue offer are not in the rule: the HUD stays visible
    // beneath them.
    SetVisible(gameHUD, !isPortadaShow && !isPreloadShow && !isGameOverShow);
}

void GuiManager::ShowPreload(bool show) {
    isPreloadShow = show;
    SetVisible(preloadGUI, show);
    ApplyHudRule();
}

void GuiManager::ShowPortada(bool show) {
    isPortadaShow = show;
    SetVisible(portadaGUI, show);
    ApplyHudRule();
}

// With show false only the flag and the time scale are updated; the panel stays as it is.
// ContinueContinuation hides it itself, and a retry goes on to restart the game.
void GuiManager::ShowGameOver(bool show) {
    isGameOverShow = show;
    if (show) {
        SetVisible(gameOverGUI, true);
        SetVisible(gameHUD, false);
        GameManager* gm = GameManager::instance();
        bool isNew = gm && gm->isnewscore;
        // On a new best the line stays blank while the score is being revealed, and OnNewBest
        // fills it in at the end.
        if (txtBest) txtBest->text = isNew ? "" : "BEST: " + std::to_string(gm ? gm->best : 0);
        if (platform::Text* score = txtScore.get()) {
            score->text.clear();
            // The setter holds a Ref and tests it at every step, since the label may be destroyed
            // during the half second of the reveal.
            platform::Ref<platform::Text> label(score);
            auto reveal = platform::Tween::Text(
                *score,
                [label](const std::string& s) {
                    if (label) label->text = s;
                },
                std::to_string(gm ? gm->score : 0), 0.5f, true);
            if (isNew) reveal.OnComplete([this] { OnNewBest(); });
        } else if (isNew) {
            // Without a score label there is no reveal to wait for, so the new best is announced
            // at once.
            OnNewBest();
        }
        UpdateGameOverIcon();
        // The rewarded continue is offered only while rewarded ads are on.
        AdsManager* ads = AdsManager::instance();
        SetVisible(btnGoContinue, ads && ads->RewardedOffered());
        if (txtGoNoAd) txtGoNoAd->text.clear();
        // Watching needs someone who keeps the replays (the browser's page has nobody).
        SetVisible(btnGoWatch, !onWatchReplay.empty());
    }
    EvalTime();
}

void GuiManager::UpdateGameOverIcon() {
    if (!gameoverHeroIcon) return;
    SkinsManager* skins = SkinsManager::instance();
    const SkinDTO* skin = skins ? skins->GetSelectedSkin() : nullptr;
    // The default picture covers three cases: no skin catalogue, no selected skin, and a selected
    // skin without a picture of its own.
    gameoverHeroIcon->sprite = skin && skin->game_skin ? skin->game_skin : defaultHeroSkin;
}

void GuiManager::OnNewBest() {
    if (txtBest) txtBest->text = "NEW BEST!";
    if (SoundManager* sound = SoundManager::instance()) sound->PlaySingle(soundNewBest);
}

void GuiManager::ShowPause(bool show) {
    isPauseShow = show;
    if (show) {
        SetVisible(pauseGUI, true);
    } else {
        // Closing is left to the panel's own handling of Hide instead of switching the object off
        // here. The flag is already down at this point, so EvalTime below restarts the clock
        // without waiting for the panel.
        if (pauseGUI) pauseGUI->SendMessage("Hide");
        mouseOnSound = false;
    }
    EvalTime();
}

void GuiManager::ShowInfo(bool show) {
    isInfoShow = show;
    if (show) {
        SetVisible(infoGUI, true);
    } else if (infoGUI) {
        infoGUI->SendMessage("Hide");
    }
}

void GuiManager::ShowContinue(bool show, bool acept) {
    isContinueShow = show;
    if (show) {
        SetVisible(continueGUI, true);
        UpdateContinue();
    } else if (!acept) {
        // A declined offer disappears at once. An accepted one is left alone here; after a
        // rewarded advert, ContinueContinuation sends the panel its Hide message.
        SetVisible(continueGUI, false);
    }
}

void GuiManager::ShowSettings(bool show) {
    isSettingsShow = show;
    SetVisible(settingsGUI, show);
}

void GuiManager::UpdateContinue() {
    GameManager* gm = GameManager::instance();
    // The two buttons exclude each other. With 2 lives the spend button shows; with 0 the watch
    // button shows if rewarded ads are offered; with 0 and no ads neither does, and the offer can
    // only be declined or run out. A missing GameManager counts as 0 lives.
    int lives = gm ? gm->lives : 0;
    if (txtContinueLives) txtContinueLives->text = std::to_string(lives);
    if (txtContinueNoAd) txtContinueNoAd->text.clear();
    SetVisible(btnContinueSpend, lives > 0);
    // No life to spend: a rewarded ad pays for one, when rewarded ads are on.
    AdsManager* ads = AdsManager::instance();
    SetVisible(btnContinueWatch, lives <= 0 && ads && ads->RewardedOffered());
}

void GuiManager::ShowFbLogin(bool show) {
    if (GameObject* login = platform::FindObject("btn-portada-login-fb")) login->SetActive(show);
}

void GuiManager::UnlockSkin(int i, const SkinDTO& o) {
    if (skinsGUISlider) skinsGUISlider->UpdateSkin(i, o);
    ShowUnlocked();
    if (panelUnlockedTitle) panelUnlockedTitle->text = "New Hero!";
    if (panelUnlockedIcon) panelUnlockedIcon->sprite = skin_icon;
}

void GuiManager::UnlockSong(int i, const SongDTO& o) {
    if (songsGUISlider) songsGUISlider->UpdateSong(i, o);
    ShowUnlocked();
    if (panelUnlockedTitle) panelUnlockedTitle->text = o.title;
    if (panelUnlockedIcon) panelUnlockedIcon->sprite = song_icon;
}

// An earlier scheduled hide is left to run: two notices close together share the first one's end.
void GuiManager::ShowUnlocked() {
    if (unlockedHUD)
        if (auto* slide = unlockedHUD->GetComponent<CanvasPosTransition>()) slide->Show();
    // With one notice at 0 s and another at 3 s, the hide due at 4 s closes the panel, so the
    // second is seen for about one second.
    Invoke("HideUnlocked", 4.0f);
}

void GuiManager::HideUnlocked() {
    if (unlockedHUD)
        if (auto* slide = unlockedHUD->GetComponent<CanvasPosTransition>()) slide->Hide();
}

void GuiManager::EvalSoundState() {
    SoundManager* sound = SoundManager::instance();
    if (!sound) return;
    std::shared_ptr<platform::Sprite> icon;
    switch (sound->soundState) {
        case SoundManager::SoundState::Silence:
            icon = soundOff;
            break;
        case SoundManager::SoundState::EffectsOnly:
            icon = effectsOnly;
            break;
        // The icon stays empty here, and assigning it below removes the override set by the other
        // two states.
        case SoundManager::SoundState::Full:
            break;
        default:
            return;
    }
    // The title's sound button shows the same state as the HUD's.
    for (GameObject* b : {btnHudSound.get(), platform::FindObject("btnPortadaSound")})
        if (platform::UiImage* image = b ? b->GetComponent<platform::UiImage>() : nullptr)
            image->overrideSprite = icon;
}

void GuiManager::EvalMuteState() {
    SoundManager* sound = SoundManager::instance();
    SetVisible(btnSongsMuteCheck, sound && sound->isMusicMute());
}

void GuiManager::EvalTime() {
    // Pause alone stops time. The continue offer must run at scale 1, because its bar counts in
    // scaled time and would stand still at 0.
    platform::Time::SetTimeScale(isPauseShow ? 0.0f : 1.0f);
}

void GuiManager::GotoRate() {
    if (package.empty()) {
        platform::Log::Info("no store page to rate the game on: the package identifier is not set");
        return;
    }
    platform::Links::Open("market://details?id=" + package);
}

void GuiManager::Open(const std::string& url) {
    MyExtensions::NavigateToUrl(url);
}

void GuiManager::HideEmptyLinks() {
    // One empty address can hide several controls: an empty twitterUrl removes both btn-portada-tw
    // and btn-go-tw. The rate buttons depend on the package identifier instead of an address. The
    // names must match the ids tested in OnButtonClick.
    const std::pair<const char*, const std::string*> links[] = {
        {"btn-portada-fb", &facebookUrl},
        {"btn-go-fb", &facebookUrl},
        {"btn-portada-tw", &twitterUrl},
        {"btn-go-tw", &twitterUrl},
        {"btn-portada-ios", &appstoreUrl},
        {"btn-go-ios", &appstoreUrl},
        {"btn-portada-android", &googleplayUrl},
        {"btn-go-android", &googleplayUrl},
        {"btn-quillnet-link", &quillnetbUrl},
        {"btn-quillnet-terms", &termsUrl},
        {"btnPortadaRate", &package},
        {"btn-go-rate", &package},
    };
    // The screens may be hidden already: their controls are searched for shown or not.
    for (const auto& [name, url] : links) {
        if (!url->empty()) continue;
        // The table does not say which screen holds a control, so all three are searched.
        // FindChild accepts a missing screen and finds nothing in it.
        for (GameObject* screen : {portadaGUI.get(), gameOverGUI.get(), infoGUI.get()})
            if (GameObject* b = FindChild(screen, name)) b->SetActive(false);
    }
}

// --- Buttons ---

void GuiManager::SoundButtonCycle() {
    if (SoundManager* sound = SoundManager::instance()) sound->ToogleState();
    EvalSoundState();
}

void GuiManager::StopCountdown() {
    if (!continueGUI) return;
    // The argument true includes inactive children, so the bar is also found when the offer's
    // panel is hidden, as when a continue comes from the game-over screen.
    if (auto* bar = continueGUI->GetComponentInChildren<ContinueBar>(true)) bar->StopCount();
}

// The effect may reload the scene at once (outside a frame) and destroy this manager: nothing
// of it is touched after the effect, the click sound included.
void GuiManager::OnButtonClick(std::string_view id) {
    // Copied before anything else: the local pointer keeps the clip alive for the last line even
    // if the effect has destroyed this manager and its members.
    std::shared_ptr<platform::AudioClip> click = soundClick;
    // An id without data is traced as JSON null, while an empty string that has data is traced as
    // "".
    platform::Trace::Current().Emit("button",
                                    {{"id", id.data() ? nlohmann::json(std::string(id)) : nlohmann::json()}});
    GameManager* gm = GameManager::instance();
    if (id == "btnPortadaPlay") {
        BlockChunk::T_FIRST_TIME = 1;
        if (gm) gm->GameRestart();
    } else if (id == "btnPortadaSound" || id == "btnHudSound") {
        SoundButtonCycle();
    } else if (id == "btnPortadaRate" || id == "btn-go-rate") {
        GotoRate();
    } else if (id == "btn-portada-info") {
        ShowInfo(true);
    } else if (id == "btn-portada-fb" || id == "btn-go-fb") {
        Open(facebookUrl);
    } else if (id == "btn-portada-tw" || id == "btn-go-tw") {
        Open(twitterUrl);
    } else if (id == "btn-portada-ios" || id == "btn-go-ios") {
        Open(appstoreUrl);
    } else if (id == "btn-portada-android" || id == "btn-go-android") {
        Open(googleplayUrl);
    } else if (id == "btn-portada-login-fb" || id == "btn-go-rank") {
        // recognised; no effect
    } else if (id == "btn-info-close") {
        ShowInfo(false);
    } else if (id == "btnHudPause") {
        ShowPause(true);
    } else if (id == "btnPauseResume") {
        ShowPause(false);
    } else if (id == "btnPauseReplay") {
        // Unpausing comes first: it sets the time scale back to 1 while this manager surely still
        // exists, which is not certain once GameRestart has been called.
        ShowPause(false);
        LevelReset();
        if (gm) gm->GameRestart();
    } else if (id == "btn-go-retry") {
        // The callback captures nothing and asks for the instance when it runs. The advert may
        // close after a reload, when a captured this would point to a destroyed manager.
        ShowInterstitialAd([] {
            if (GuiManager* gui = instance()) gui->RetryContinuation();
        });
    } else if (id == "btn-go-watch") {
        // The button is hidden when there are no listeners, but only at the moment ShowGameOver
        // runs, so the list is tested again here.
        if (onWatchReplay.empty())
            platform::Log::Warning("no replay of this run to watch");
        else
            onWatchReplay.Raise();
    } else if (id == "btn-go-skins") {
        Trigger(skinsGUI, "showing");
    } else if (id == "btn-go-songs") {
        Trigger(songsGUI, "showing");
    } else if (id == "btn-panel-skins-close") {
        Trigger(skinsGUI, "hiding");
        // A locked skin in the middle is not taken: the catalogue keeps the selection.
        if (SkinsManager* skins = SkinsManager::instance(); skins && skinsGUISlider)
            skins->SetSelectedIndex(skinsGUISlider->GetSelected());
        // Must follow SetSelectedIndex, so that the game-over picture shows the skin just chosen.
        UpdateGameOverIcon();
    } else if (id == "btn-panel-songs-close") {
        Trigger(songsGUI, "hiding");
        if (SongsManager* songs = SongsManager::instance(); songs && songsGUISlider)
            songs->SetSelectedIndex(songsGUISlider->GetSelected());
    } else if (id == "btn-panel-songs-mute") {
        if (SoundManager* sound = SoundManager::instance()) sound->MuteMusic(!sound->isMusicMute());
        EvalMuteState();
    } else if (id == "btn-continue") {
        // Nothing loaded: a press that does nothing reads as broken, so say so under it.
        if (AdsManager* ads = AdsManager::instance(); (!ads || !ads->RewardedReady()) && txtGoNoAd)
            txtGoNoAd->text = "no advert right now";
        ShowRewardedAd([] {
            if (GuiManager* gui = instance()) gui->ContinueContinuation();
        });
    } else if (id == "btn-continue-watch") {
        AdsManager* ads = AdsManager::instance();
        if (!ads || !ads->RewardedReady()) {
            // Nothing to watch: say so, and the offer keeps counting down.
            if (txtContinueNoAd) txtContinueNoAd->text = "no advert right now";
            platform::Trace::Current().Emit("ad", {{"kind", "rewarded"}, {"ad_event", "none_ready"}});
        } else {
            // Stopped before the advert starts; otherwise the bar could run out behind it and
            // decline the offer the player has just accepted.
            StopCountdown();
            ShowRewardedAd([] {
                if (GuiManager* gui = instance()) gui->ContinueContinuation();
            });
        }
    } else if (id == "btn-continue-spend") {
        StopCountdown();
        if (gm) gm->Continue(true);
    } else if (id == "btn-continue-close") {
        // The bar's own timeout arrives here under the same id, so running out and pressing close
        // take the same path, with the same trace and click sound.
        StopCountdown();
        if (gm) gm->Continue(false);
    } else if (id == "btn-portada-settings" || id == "btn-pause-settings") {
        ShowSettings(true);
    } else if (id == "btn-settings-close") {
        ShowSettings(false);
    } else if (id.substr(0, 13) == "btn-settings-") {
        // The prefix is 13 characters long, and a shorter id is compared whole. The exact test for
        // btn-settings-close has to stay ahead of this branch, or the close press would go to the
        // panel and the screen would stay open.
        if (auto* panel = settingsGUI ? settingsGUI->GetComponent<SettingsPanel>() : nullptr)
            panel->OnButton(id);
    } else if (id == "btn-quillnet-link") {
        Open(quillnetbUrl);
    } else if (id == "btn-quillnet-terms") {
        Open(termsUrl);
    }
    // Reached for unknown ids too, so every press clicks. The sound manager is fetched afresh and
    // only the local clip is used, never a member.
    if (SoundManager* sound = SoundManager::instance()) sound->PlaySingle(click);
}

void GuiManager::OnButtonEnter(std::string_view id) {
    if (id == "btnHudSound") mouseOnSound = true;
}

void GuiManager::OnButtonExit(std::string_view id) {
    if (id == "btnHudSound") mouseOnSound = false;
}

// Resets the level values kept in BlockChunk's statics, which outlive a scene. Callers run it
// before GameRestart, so that a scene loaded at once already starts from them.
void GuiManager::LevelReset() {
    BlockChunk::LEVEL = 2;
    BlockChunk::T_FIRST_TIME = 1;
    BlockChunk::COUNT = 0;
}

// --- Adverts and their continuations ---

void GuiManager::ShowInterstitialAd(std::function<void()> onClosed) {
    if (AdsManager* ads = AdsManager::instance()) {
        ads->ShowInterstitialAd(std::move(onClosed));
    } else {
        // Without an advert manager the continuation runs immediately, so a retry is never blocked
        // by missing ads.
        onClosed();
    }
}

void GuiManager::ShowRewardedAd(std::function<void()> onReward) {
    // Unlike the interstitial, a missing manager means the callback is dropped: no advert was
    // watched, so no reward is given.
    if (AdsManager* ads = AdsManager::instance()) ads->ShowRewardedAd(std::move(onReward));
}

void GuiManager::RetryContinuation() {
    ShowGameOver(false);
    LevelReset();
    if (GameManager* gm = GameManager::instance()) gm->GameRestart();
}

// The run resumes with the HUD back (pause and sound for the rest of the run), so the
// game-over flag is cleared too: left set, a later replay would bring the game-over screen
// back over the new run.
void GuiManager::ContinueContinuation() {
    SetVisible(gameOverGUI, false);
    isGameOverShow = false;
    // The same continuation serves the game-over screen, where no offer is open, so Hide is sent
    // only to a panel that is actually showing.
    if (continueGUI && continueGUI->activeInHierarchy()) continueGUI->SendMessage("Hide");
    SetVisible(gameHUD, true);
    GameManager* gm = GameManager::instance();
    // The advert's life is added before Continue(true), so a player with 0 lives has 1 by then, as
    // the spend button requires at least one before it is shown.
    if (gm) gm->AddLives(1);
    StopCountdown();
    if (gm) gm->Continue(true);
}

// --- Queries ---

std::string GuiManager::screen() const {
    // The first raised flag wins, so the order matters: settings opened from pause reports
    // "settings", and "pause" again once closed. The skin and song panels have no flag and are
    // never named.
    if (isPreloadShow) return "preload";
    if (isSettingsShow) return "settings";
    if (isPortadaShow) return "portada";
    if (isContinueShow) return "continue";
    if (isGameOverShow) return "gameover";
    if (isPauseShow) return "pause";
    if (isInfoShow) return "info";
    return "hud";
}

// Reads the objects and not the flags, so it can return several names at once, and a panel still
// on its way out is listed although screen() no longer reports it.
std::vector<std::string> GuiManager::VisibleScreens() const {
    std::vector<std::string> out;
    for (const platform::Ref<GameObject>* s : {&portadaGUI, &gameOverGUI, &gameHUD, &pauseGUI, &preloadGUI,
                                               &infoGUI, &skinsGUI, &songsGUI, &continueGUI, &settingsGUI})
        if (*s && (*s)->activeInHierarchy()) out.push_back((*s)->name());
    // The unlock HUD is judged by its inner panel but listed under its own name. A panel can be
    // found only beneath an existing HUD, so reading that name needs no further test.
    if (GameObject* panel = FindChild(unlockedHUD.get(), "panel-unlocked");
        panel && panel->activeInHierarchy())
        out.push_back(unlockedHUD->name());
    return out;
}

}  // namespace game
