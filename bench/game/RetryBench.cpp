// A retry: the scene reload that the retry button asks for, and the frame after it (every new
// component's Start), with the bot having played a while. The art cache is left as the run
// found it (the reload draws nothing either way); timed in CPU time of the thread.

#include <benchmark/benchmark.h>

#include "bot/HeadlessRun.h"
#include "game/flow/GameManager.h"
#include "scene/GameScene.h"

namespace {

// Out of line, so that an instruction count can be taken of it alone
// (valgrind --tool=callgrind --toggle-collect='*RetryOnce*').
[[gnu::noinline]] void RetryOnce(platform::Host& host) {
    host.scene().LoadScene(scene::kGameSceneIndex);
    host.RunFrame();
}

void BM_RetryReload(benchmark::State& state) {
    bot::HeadlessRun run(5);
    run.Frames(60 * 30);
    for (auto _ : state) {
        RetryOnce(run.host());
        state.PauseTiming();
        run.Frames(120);  // a little play, so each reload has a run to take down
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(run.host().scene().objectCount());
}
BENCHMARK(BM_RetryReload)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
