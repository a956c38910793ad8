/*
 * Drives a run through flags that Update, delayed messages and outside calls change. A touch makes
 * an enabled run live; EndGame disables it and, a second later, ShowContinue either makes the
 * offer or goes to GameOver. An accepted offer costs a life and returns to waiting for a touch.
 * GameRestart reloads the scene, and the reload handler enables play directly, skipping the boot
 * and title steps. Values needed across loads are static or kept in the preferences.
 */
#include "game/flow/GameManager.h"

#include <algorithm>

#include "game/flow/FindOnce.h"
#include "game/frontend/GuiManager.h"
#include "game/frontend/SongsManager.h"
#include "game/hero/HeroManager.h"
#include "game/music/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace game {

using platform::Host;

GameManager* GameManager::instance() {
    return FindOnce(_instance);
}

void GameManager::ResetClassState() {
    flagWelcome = true;
    // With no last state, the next SetState is traced whatever its name.
    lastState_.clear();
    onStartGame.Clear();
    _instance.Reset();
}

bool GameManager::running() const {
    return flagEnabled && flagReady && platform::Time::timeScale() > 0;
}

void GameManager::Awake() {
    auto& prefs = Host::Current().prefs();
    // With two games on one file, a save keeps the better best and, where both changed them,
    // the larger counts.
    prefs.SetMerge("best", platform::Prefs::Merge::Highest);
    prefs.SetMerge("coins", platform::Prefs::Merge::Counter);
    prefs.SetMerge("lives", platform::Prefs::Merge::Counter);
    // Each song's bests and tries only grow.
    for (const char* key : {"song-best-*", "song-dist-*", "song-tries-*"})
        prefs.SetMerge(key, platform::Prefs::Merge::Highest);
    coins = prefs.GetInt("coins", 0);
    best = prefs.GetInt("best", 0);
    lives = std::max(0, prefs.GetInt("lives", 0));  // a negative count in the file is no debt
    flagReady = false;
    reloadToken_ = gameObject().scene().sceneReloaded.Subscribe([this](int) { OnSceneReloaded(); });
}

void GameManager::OnDestroy() {
    // The handler captures this, so it must not outlive the component.
    gameObject().scene().sceneReloaded.Unsubscribe(reloadToken_);
}

void GameManager::OnSceneReloaded() {
    // Must be set before Start runs, or Start would boot again and disable the play that StartGame
    // enables here.
    flagRestart = true;
    StartGame();
    if (GuiManager* gui = GuiManager::instance()) gui->ShowPortada(false);
    SetState("Waiting");
}

void GameManager::Start() {
    if (!flagRestart) {
        BootGame();
        flagEnabled = false;
    }
}

void GameManager::Update() {
    // Enabled but not ready means waiting for the first touch. On the title screen flagEnabled is
    // false, so touches there start nothing, and neither does one made while mouseOnSound is set.
    if (platform::Input::GetPointerDown() && flagEnabled && !flagReady && !GuiManager::mouseOnSound)
        ChildStartGame();
    // Retried each frame until the GUI reports ready; the flag is static, so a scene reload does
    // not bring the title back.
    if (flagWelcome) {
        GuiManager* gui = GuiManager::instance();
        if (gui && gui->isReady) {
            flagWelcome = false;
            WelcomeGame();
        }
    }
}

void GameManager::OnMessage(std::string_view name) {
    if (name == "ShowContinue") ShowContinue();
}

void GameManager::BootGame() {
    platform::Log::Debug("PRE LOAD");
    if (GuiManager* gui = GuiManager::instance()) gui->ShowPreload(true);
    SetState("Loading");
}

void GameManager::WelcomeGame() {
    if (GuiManager* gui = GuiManager::instance()) {
        gui->ShowPreload(false);
        gui->ShowPortada(true);
    }
    SetState("Title");
}

void GameManager::StartGame() {
    flagEnabled = true;
    SongsManager* songs = SongsManager::instance();
    const SongDTO* song = songs ? songs->GetSelectedSong() : nullptr;
    // Without a selected song that has audio, the music is left as it is.
    if (song && song->audio)
        if (SoundManager* sound = SoundManager::instance()) sound->PlayMusic(song->audio);
}

bool GameManager::StartedThisFrame() const {
    return startFrame_ == platform::Time::frameCount();
}

void GameManager::ChildStartGame() {
    flagReady = true;
    startFrame_ = platform::Time::frameCount();
    SetState("Live");
    if (!onStartGame.empty()) onStartGame.Raise();
}

void GameManager::EndGame() {
    // Makes running() false at once, while the delayed message leaves one second before the offer
    // or game over.
    flagEnabled = false;
    SetState("Ending");
    Invoke("ShowContinue", 1.0f);
}

void GameManager::ShowContinue() {
    if (flagContinue) {
        if (GuiManager* gui = GuiManager::instance()) gui->ShowContinue(true, false);
        SetState("Offer");
    } else {
        GameOver();
    }
    // Cleared on both paths, so a second ending in the same load goes straight to GameOver.
    flagContinue = false;
}

void GameManager::Continue(bool acept) {
    if (GuiManager* gui = GuiManager::instance()) gui->ShowContinue(false, acept);
    // The order matters: a declined offer never reaches SpendLive, so no life is charged.
    // Accepting with 0 lives also ends in GameOver.
    if (acept && SpendLive()) {
        ContinueGame();
    } else {
        GameOver();
    }
}

void GameManager::ContinueGame() {
    flagEnabled = true;
    // Play is enabled again but not live; the next touch goes through ChildStartGame and raises
    // onStartGame once more.
    flagReady = false;
    if (HeroManager* heroes = HeroManager::instance()) heroes->FirstSpawn(true);
    if (SoundManager* sound = SoundManager::instance()) sound->PlaySingle(soundContinue);
    SetState("Waiting");
}

void GameManager::GameOver() {
    auto& prefs = Host::Current().prefs();
    // Strictly greater: a score of 12 against a best of 12 is not a new best.
    if (score > best) {
        isnewscore = true;
        best = score;
        prefs.SetInt("best", best);
    } else {
        isnewscore = false;
    }
    // Saved even without a new best, since AddCoins and SpendCoins set their value without saving.
    prefs.Save();
    if (GuiManager* gui = GuiManager::instance()) gui->ShowGameOver(true);
    if (SoundManager* sound = SoundManager::instance()) sound->FadeMusic(0.3f);
    SetState("Over");
    platform::Trace::Current().Emit("game_over",
                                    {{"score", score}, {"best", best}, {"isnewscore", isnewscore}});
}

void GameManager::GameRestart() {
    auto& scene = gameObject().scene();
    scene.LoadScene(scene.activeSceneIndex());
}

void GameManager::AddCoins(int n) {
    coins += n;
    Host::Current().prefs().SetInt("coins", coins);
}

bool GameManager::SpendCoins(int n) {
    // Refuses without changing anything when short: 5 coins cannot pay 6, while paying 5 leaves 0.
    if (coins < n) return false;
    coins -= n;
    Host::Current().prefs().SetInt("coins", coins);
    return true;
}

void GameManager::AddLives(int n) {
    lives += n;
    auto& prefs = Host::Current().prefs();
    prefs.SetInt("lives", lives);
    prefs.Save();
}

bool GameManager::SpendLive() {
    if (lives <= 0) return false;
    lives -= 1;
    auto& prefs = Host::Current().prefs();
    prefs.SetInt("lives", lives);
    // Saved at once, so the spent life is stored before the run resumes.
    prefs.Save();
    return true;
}

void GameManager::SetState(const char* to) {
    state_ = to;
    // The static lastState_ outlives a reload while state_ starts afresh, so a restart after game
    // over is traced as "Over" to "Waiting".
    if (lastState_ == to) return;
    platform::Trace::Current().Emit("state", {{"from", lastState_}, {"to", to}});
    lastState_ = to;
}

}  // namespace game
