#pragma once
// Tick time, game time, real time and the global time scale of the running Host. Every one
// of them advances by tick: "real" time is the unscaled count of ticks, not the wall clock.

namespace platform {

struct TimeState {
    double realtime = 0;         // seconds since start, unaffected by the time scale
    double time = 0;             // game time: sum of scaled frame times
    double unscaledTime = 0;
    float deltaTime = 0;         // scaled frame time (the fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    long long frameCount = 0;  // simulation ticks run so far
    bool inFixedStep = false;
};

// Reads the current Host's clock; the game's code uses these the way a player's clock reads.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float time();
double timeAsDouble();
float realtimeSinceStartup();
float timeScale();
void SetTimeScale(float scale);
float fixedDeltaTime();
long long frameCount();
}  // namespace Time

}  // namespace platform
