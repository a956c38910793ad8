#pragma once
// The autoplay bot: plays the game through the same doors a player uses. On the title screen
// it presses "btnPortadaPlay"; while a run waits it touches to start; during a run it decides
// each frame whether to touch by rolling the leading heroes forward along their predicted
// paths (with and without a jump, now or a little later) and asking the physics world what
// those paths run into (blocks and spikes, bullets on their straight courses, spikles along
// their paths, troll balls falling, crosses turning, and black holes unless the ground they
// throw a hero to is open); when a run ends it declines the continue offer and retries. The novice setting
// decides the same way but reacts late, a little unevenly, and sometimes not at all.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace game {
class Spikle;
}

namespace platform {
class Host;
class ScriptedInput;
}  // namespace platform

namespace bot {

// Where a spikle will stand `ahead` seconds of its own clock from now, as the bot predicts it.
platform::Vec2 PredictSpikle(const game::Spikle& s, float ahead);

struct BotSettings {
    // Heroes rolled forward, the rightmost first (heroes moving together count once): enough for
    // every hero of an ordinary run; a crowd beyond it is judged by its leading part.
    int heroesConsidered = 12;
    float horizon = 1.0f;    // seconds looked ahead
    float step = 0.02f;      // seconds per step of the prediction: the physics step
    int decideEvery = 2;     // frames between two decisions while nothing is near
    int uiDelayFrames = 20;  // frames a screen stays up before the bot presses its button
    // A human-like player: a touch lands `reaction` ± `jitter` seconds after the moment the
    // bot saw it was needed (it plans with that delay), and one in `missOneIn` needed jumps
    // goes wrong as a person's touch does (0: none): half of them land late, by up to
    // `lateBy` seconds, the other half are dropped, and the player, seeing no jump when it
    // should have come, reacts again at the usual reaction time. Zero reaction is the expert.
    float reaction = 0;
    float jitter = 0;
    int missOneIn = 0;
    float lateBy = 0.12f;
    // Which jumps are needed: those without which the leader dies within the horizon (true),
    // or only those it cannot put off by a moment either (false: the last moment, at which
    // every miss is fatal).
    bool neededIfNoJump = true;
    uint32_t seed = 1;  // the bot's own draws, apart from the game's generator

    static BotSettings Novice(uint32_t seed = 1) {
        BotSettings s;
        s.reaction = 0.2f;
        s.jitter = 0.06f;
        s.missOneIn = 20;
        s.seed = seed;
        return s;
    }
};

class AutoplayBot {
public:
    struct Stats {
        int runsStarted = 0;    // touches that started a run (also after a continue)
        int retries = 0;        // retry presses after a game over
        long long touches = 0;  // jumps requested during runs
        long long missed = 0;   // needed jumps a novice let pass
        int adsClosed = 0;      // full-screen ads closed with their close button
        int adTaps = 0;         // taps on an ad's card
        int rewardedAsked = 0;  // rewarded continues asked for (watch or continue buttons)
    };

    explicit AutoplayBot(BotSettings settings = {}) : settings_(settings), rng_(settings.seed) {}

    // Installs the bot as the input's frame hook; the bot must outlive the runs it plays.
    void Attach(platform::ScriptedInput& input);
    // Decides this frame's touch or button press (called at the start of the frame).
    void OnFrame(platform::Host& host);

    const Stats& stats() const { return stats_; }

private:
    struct Decision {
        bool jump = false;
        bool needed = false;  // the leader dies within the horizon unless it jumps
    };
    Decision DecideJump(int reactionSteps);
    // During a live run: the touch that was decided a reaction time ago, or a new decision.
    void PlayRun(platform::Host& host, long long frame);
    void Touch(platform::Host& host);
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
    long long touchAt_ = -1;  // frame of a decided touch still on its way (novice), or -1
    platform::RandomGenerator rng_;
    long long adHoldUntil_ = 0;  // no presses before this frame (an ad just went or is coming)
    bool adSeen_ = false;        // a full-screen ad was up in the last frame
    bool adTapped_ = false;
    int adsSeen_ = 0;
    int rewardedLoad_ = -1;  // scene load in which a rewarded continue was last asked for
};

}  // namespace bot
