// A whole headless game frame (update, physics, chunk building, particles, camera) with the
// bot playing, at the steady state of a run; and the same with a crowd of 200 heroes.

#include <benchmark/benchmark.h>

#include "app/HeadlessRun.h"
#include "game/flow/GameManager.h"
#include "game/hazards/LaserBullet.h"
#include "game/hazards/LaserTurret.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"

namespace {

// Plays until a run is live, has gone some way in and has turrets in play.
void WarmUp(app::HeadlessRun& run) {
    for (int i = 0; i < 60 * 60 * 3; ++i) {
        run.Frames(1);
        game::GameManager* gm = game::GameManager::instance();
        if (gm && gm->running() && i > 60 * 20 && !run.host().scene().FindAll<game::LaserTurret>().empty())
            return;
    }
}

void BM_GameFrame(benchmark::State& state) {
    app::HeadlessRun run(5);
    WarmUp(run);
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

void BM_GameFrame200Heroes(benchmark::State& state) {
    app::HeadlessRun run(5);
    WarmUp(run);
    Crowd(200);
    for (auto _ : state) {
        run.host().RunFrame();
        game::HeroManager* hm = game::HeroManager::instance();
        if (hm && hm->Heroes().size() < 190 && game::GameManager::instance()->running()) {
            state.PauseTiming();
            Crowd(200);
            state.ResumeTiming();
        }
    }
    if (game::HeroManager* hm = game::HeroManager::instance())
        state.counters["heroes"] = static_cast<double>(hm->Heroes().size());
}
BENCHMARK(BM_GameFrame200Heroes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
