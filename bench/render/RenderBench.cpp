// The typical frame (TypicalFrame.h) in the software back end at 1280 x 720, whole and by parts.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/render/TypicalFrame.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "scene/art/Art.h"

namespace {

using namespace platform;
using namespace bench;

void BM_TypicalFrameSoftware(benchmark::State& state) {
    const int mask = static_cast<int>(state.range(0));
    Log::SetPrintLevel(LogLevel::Warning);
    Host host;
    RendererSettings rs;
    rs.width = 1280;
    rs.height = 720;
    auto& renderer = host.AddService<Renderer>(rs);
    scene::Art::Prepare(720.0f / 640.0f);
    host.scene().Register(0, "bench", [&](Scene&) { bench::BuildTypicalFrame(host, mask); });
    host.scene().LoadScene(0);
    for (int i = 0; i < 90; ++i) host.RunFrame();  // trails and emitters fill up
    for (auto _ : state) host.RunFrame();
    state.counters["drawables"] = static_cast<double>(renderer.stats().drawables);
    state.counters["quads"] = static_cast<double>(renderer.stats().quads);
    state.counters["batches"] = static_cast<double>(renderer.stats().batches);
    static const char* names[] = {"background", "blocks", "ticles", "trails", "lines", "particles", "text"};
    if (mask == 0xff) {
        state.SetLabel("full frame");
    } else if (mask == 0) {
        state.SetLabel("balls, spikes, goal lines only");
    } else {
        for (int i = 0; i < 7; ++i)
            if (mask == (1 << i)) state.SetLabel(std::string("those plus ") + names[i]);
    }
}
BENCHMARK(BM_TypicalFrameSoftware)
    ->Unit(benchmark::kMillisecond)
    ->Arg(0xff)
    ->Arg(0)
    ->Arg(kBackground)
    ->Arg(kBlocks)
    ->Arg(kTicles)
    ->Arg(kTrails)
    ->Arg(kLines)
    ->Arg(kParticles)
    ->Arg(kText);

}  // namespace

BENCHMARK_MAIN();
