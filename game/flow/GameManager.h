#pragma once
// The spine of play: the state machine of a run (loading, title, waiting for the first touch,
// live, ending, continue offer, game over, restart by reload), the score of the run, and the
// persisted best score, coins and lives.

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Host.h"

namespace platform {
class AudioClip;
}

namespace game {

class GameManager : public platform::ComponentT<GameManager> {
public:
    using OnStartGame = platform::Event<>;

    // --- Settings (scene) ---
    std::shared_ptr<platform::AudioClip> soundContinue;  // played when a run resumes after a continue

    // --- Per-load state ---
    int best = 0;             // best score ever, persisted under "best"
    int score = 0;            // score of this run; kept across a continue
    bool isnewscore = true;   // set at game over: this run beat the stored best
    int coins = 0;            // persisted under "coins"
    int lives = 0;            // spare lives that pay for a continue, persisted under "lives"
    bool flagReady = false;   // the player has started the run with a touch
    bool flagRestart = false; // this load was caused by GameRestart
    bool flagEnabled = false; // play is enabled
    bool flagContinue = true; // the continue offer has not been made in this load

    // --- Class-wide (survive reloads) ---
    static inline bool flagWelcome = true;  // the title screen has not been shown in this process
    static inline OnStartGame onStartGame;  // raised when a touch starts or resumes a run
    static inline platform::Ref<GameManager> _instance;
    static GameManager* instance();

    // Play enabled, first touch made, and the game not paused.
    bool running() const;
    // This frame's touch started or resumed the run: it was made while the run was not yet live,
    // whatever order this frame's updates run in.
    bool StartedThisFrame() const;
    // One of "Loading", "Title", "Waiting", "Live", "Ending", "Offer", "Over".
    const std::string& state() const { return state_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnMessage(std::string_view name) override;

    void StartGame();
    void EndGame();
    void Continue(bool acept);
    void GameRestart();
    void AddCoins(int n);
    bool SpendCoins(int n);
    void AddLives(int n);
    bool SpendLive();
    int GetLives() const { return lives; }

    // Scene-reloaded handler: the host calls it after the creation steps of a reloaded scene.
    void OnSceneReloaded();

    // Resets the class-wide values (tests, or a fresh process).
    static void ResetClassState();
    // The last state the trace showed, kept aside while another game runs in the same process.
    static const std::string& lastTracedState() { return lastState_; }
    static void SetLastTracedState(std::string s) { lastState_ = std::move(s); }

private:
    void BootGame();
    void WelcomeGame();
    void ChildStartGame();
    void ContinueGame();
    void ShowContinue();
    void GameOver();
    void SetState(const char* to);

    std::string state_ = "Loading";
    long long startFrame_ = -1;  // the frame of the touch that last started or resumed the run
    static inline std::string lastState_;  // across reloads, so that the trace shows each transition once
    platform::Event<int>::Token reloadToken_ = 0;
};

}  // namespace game
