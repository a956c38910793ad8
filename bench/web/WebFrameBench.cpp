// The native counterpart of a frame of the web page: the bot playing a run, and the frame drawn
// by the software rasteriser at 1280x720 on one thread, as the page draws it. The browser test (tests/web) runs
// this beside the page and reports the ratio of the two.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bot/HeadlessRun.h"
#include "game/flow/GameManager.h"
#include "platform/render/Renderer.h"

namespace {

void BM_DrawnGameFrame(benchmark::State& state) {
    bot::HeadlessRun run(5);
    // Well into a run, as the page is when it measures.
    for (int i = 0; i < 60 * 60 * 2; ++i) {
        run.Frames(1);
        game::GameManager* gm = game::GameManager::instance();
        if (gm && gm->running() && i > 60 * 20) break;
    }
    auto* renderer = run.host().GetService<platform::Renderer>();
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    // The page has no threads: its counterpart draws on one too.
    renderer->SetRasterLanes(1);
    for (auto _ : state) {
        run.host().RunFrame();
        renderer->DrawScene(run.host().scene());
    }
}
BENCHMARK(BM_DrawnGameFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The songs and sounds are generated into the build folder, one level above bench/.
    setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
