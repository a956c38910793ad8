#pragma once
// The autoplay bot: plays the game through the same doors a player uses. On the title screen
// it presses "btnPortadaPlay"; while a run waits it touches to start; during a run it decides
// each frame whether to touch by rolling the leading heroes forward along their predicted
// paths (with and without a jump, now or a little later) and asking the physics world what
// those paths run into; when a run ends it declines the continue offer and retries.

#include <cstdint>

namespace platform {
class Host;
class ScriptedInput;
}  // namespace platform

namespace app {

struct BotSettings {
    int heroesConsidered = 3;   // the rightmost heroes whose paths are rolled forward
    float horizon = 1.0f;       // seconds looked ahead
    float step = 0.02f;         // seconds per step of the prediction: the physics step
    int decideEvery = 2;        // frames between two decisions while nothing is near
    int uiDelayFrames = 20;     // frames a screen stays up before the bot presses its button
};

class AutoplayBot {
public:
    struct Stats {
        int runsStarted = 0;   // touches that started a run (also after a continue)
        int retries = 0;       // retry presses after a game over
        long long touches = 0; // jumps requested during runs
        int adsClosed = 0;     // full-screen ads closed with their close button
        int adTaps = 0;        // taps on an ad's card
        int rewardedAsked = 0; // rewarded continues asked for (watch or continue buttons)
    };

    explicit AutoplayBot(BotSettings settings = {}) : settings_(settings) {}

    // Installs the bot as the input's frame hook; the bot must outlive the runs it plays.
    void Attach(platform::ScriptedInput& input);
    // Decides this frame's touch or button press (called at the start of the frame).
    void OnFrame(platform::Host& host);

    const Stats& stats() const { return stats_; }

private:
    bool DecideJump();
    // Full-screen ads: waits, taps every other one, closes each as soon as it allows (a
    // rewarded one once its reward is earned). True while ads keep the bot from playing.
    bool CopeWithAds(platform::Host& host);
    // A rewarded continue is worth asking for: rewarded ads are on and one is loaded, and none
    // was asked for since the last scene load.
    bool RewardedContinueOffered(platform::Host& host) const;
    void AskRewarded(platform::Host& host, const char* id);
    void Click(platform::Host& host, const char* id);

    BotSettings settings_;
    Stats stats_;
    platform::ScriptedInput* input_ = nullptr;
    long long screenSince_ = -1;  // frame at which the current screen or state was first seen
    int lastScreenKey_ = -1;
    long long nextDecision_ = 0;
    long long adHoldUntil_ = 0;  // no presses before this frame (an ad just went or is coming)
    bool adSeen_ = false;        // a full-screen ad was up in the last frame
    bool adTapped_ = false;
    int adsSeen_ = 0;
    int rewardedLoad_ = -1;      // scene load in which a rewarded continue was last asked for
};

}  // namespace app
