// A whole headless game frame (update, physics, chunk building, particles, camera, the music
// and its beat detector) with the bot playing, at the steady state of a run; and the same with
// crowds of 200, 500 and 1,000 heroes. The song set comes from the build folder (the benchmark
// lives in its bench/ folder); a frame without music would measure about half the real cost,
// so the benchmark fails when no song plays.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bot/HeadlessRun.h"
#include "game/flow/GameManager.h"
#include "game/frontend/SongsManager.h"
#include "game/hazards/LaserBullet.h"
#include "game/hazards/LaserTurret.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"
#include "game/music/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/ScriptedInput.h"

namespace {

bool g_failed = false;

// True when the run plays a song; otherwise the benchmark is marked failed.
bool MusicPlays(benchmark::State& state) {
    game::SongsManager* songs = game::SongsManager::instance();
    game::SoundManager* sound = game::SoundManager::instance();
    if (songs && !songs->songs.empty() && sound && sound->musicSource && sound->musicSource->isPlaying())
        return true;
    std::string dir = std::getenv("TICLES_DATA_DIR") ? std::getenv("TICLES_DATA_DIR") : "?";
    state.SkipWithError(
        ("no song plays: build the 'songs' target, or point TICLES_DATA_DIR at a folder with songs/ (now " +
         dir + ")")
            .c_str());
    g_failed = true;
    return false;
}

// Plays until a run is live, has gone some way in and has turrets in play.
void WarmUp(bot::HeadlessRun& run) {
    for (int i = 0; i < 60 * 60 * 3; ++i) {
        run.Frames(1);
        game::GameManager* gm = game::GameManager::instance();
        if (gm && gm->running() && i > 60 * 20 && !run.host().scene().FindAll<game::LaserTurret>().empty())
            return;
    }
}

void BM_GameFrame(benchmark::State& state) {
    bot::HeadlessRun run(5);
    WarmUp(run);
    if (!MusicPlays(state)) return;
    for (auto _ : state) run.host().RunFrame();
    state.counters["objects"] = static_cast<double>(run.host().scene().objectCount());
    state.counters["turrets"] = static_cast<double>(run.host().scene().FindAll<game::LaserTurret>().size());
    state.counters["bullets"] = static_cast<double>(game::LaserBullet::Live().size());
}
BENCHMARK(BM_GameFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The bot's share of the same frame: the time spent in its frame hook (its decisions, the
// roll-outs and their physics queries) over the whole frame's, both timed on the frames
// measured. The bot plays as in BM_GameFrame, so both see the same run.
void BM_BotShare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    bot::HeadlessRun run(5);
    WarmUp(run);
    if (!MusicPlays(state)) return;
    auto* input = run.host().GetService<platform::ScriptedInput>();
    Clock::duration inBot{};
    input->SetFrameHook([&](platform::Host& host) {
        auto t0 = Clock::now();
        run.bot().OnFrame(host);
        inBot += Clock::now() - t0;
    });
    Clock::duration total{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        run.host().RunFrame();
        total += Clock::now() - t0;
    }
    state.counters["bot_share"] = total.count() > 0 ? static_cast<double>(inBot.count()) / total.count() : 0;
    state.counters["bot_ms"] = std::chrono::duration<double, std::milli>(inBot).count() / state.iterations();
}
BENCHMARK(BM_BotShare)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Feeds particles to the heroes (as collecting does) until there are `n` of them.
void Crowd(int n) {
    game::HeroManager* hm = game::HeroManager::instance();
    if (!hm) return;
    for (int guard = 0; static_cast<int>(hm->Heroes().size()) < n && guard < 100000; ++guard) {
        auto heroes = hm->Heroes();
        if (heroes.empty()) return;
        game::Hero* h = heroes[static_cast<size_t>(guard) % heroes.size()];
        h->ShieldUp();
        hm->GrowOne(2, *h);
    }
}

// A frame with a crowd of `range(0)` heroes, topped up (outside the timing) when it thins.
void BM_GameFrameCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bot::HeadlessRun run(5);
    WarmUp(run);
    if (!MusicPlays(state)) return;
    Crowd(n);
    for (auto _ : state) {
        run.host().RunFrame();
        game::HeroManager* hm = game::HeroManager::instance();
        if (hm && static_cast<int>(hm->Heroes().size()) < n * 95 / 100 &&
            game::GameManager::instance()->running()) {
            state.PauseTiming();
            Crowd(n);
            state.ResumeTiming();
        }
    }
    if (game::HeroManager* hm = game::HeroManager::instance())
        state.counters["heroes"] = static_cast<double>(hm->Heroes().size());
}
BENCHMARK(BM_GameFrameCrowd)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The songs and sounds are generated into the build folder, one level above bench/.
    setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
