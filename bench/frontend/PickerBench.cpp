// A frame with the song picker open and flung at full speed, drawn by the software renderer
// at 1280 x 720: the whole frame (every row restyled, the list gliding, ticking and springing
// back at its ends) and its picture. Compare with render_bench's typical frame.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/frontend/GuiManager.h"
#include "game/frontend/VerticalSongSlider.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "scene/GameScene.h"

namespace {

void BM_SongPickerFlungSoftware(benchmark::State& state) {
    setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);
    platform::Log::SetPrintLevel(platform::LogLevel::Warning);
    platform::Host host;
    host.AddService<platform::ScriptedInput>();
    scene::Install(host, scene::Setup{});
    auto& renderer = *host.GetService<platform::Renderer>();
    host.scene().LoadScene(scene::kGameSceneIndex);
    for (int i = 0; i < 3; ++i) host.RunFrame();
    game::GuiManager::instance()->OnButtonClick("btn-go-songs");
    for (int i = 0; i < 3; ++i) host.RunFrame();
    game::VerticalSongSlider& list = *game::GuiManager::instance()->songsGUISlider;
    platform::ScrollView& scroll = *list.scroll;
    float direction = 1;
    int flings = 0;
    for (auto _ : state) {
        // A new flick, the other way, whenever the last one has slowed to a snap.
        if (std::abs(scroll.velocity()) < 1000 && !list.isFixing) {
            direction = -direction;
            scroll.SetVelocity(6000 * direction);
            ++flings;
        }
        host.RunFrame();
        renderer.DrawScene(host.scene());
    }
    state.counters["rows"] = list.rowCount();
    state.counters["flings"] = flings;
    state.counters["quads"] = static_cast<double>(renderer.stats().quads);
}
BENCHMARK(BM_SongPickerFlungSoftware)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
