// A frame with the song picker open and flung at full speed, drawn by the software renderer
// at 1280 x 720: the whole frame (every row restyled, the list gliding, ticking and springing
// back at its ends) and its picture. Compare with render_bench's typical frame.
// Argument: the number of songs in the list.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "game/frontend/GuiManager.h"
#include "game/frontend/SongsManager.h"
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
    // A large music folder: the player's own songs join the list (before its first frame, when
    // the list builds its rows).
    auto& songs = game::SongsManager::instance()->songs;
    for (size_t i = 0; songs.size() < static_cast<size_t>(state.range(0)) && !songs.empty(); ++i) {
        game::SongDTO copy = songs[i % songs.size()];
        copy.name += "-" + std::to_string(i);
        copy.unlocked = true;
        songs.push_back(copy);
    }
    for (int i = 0; i < 3; ++i) host.RunFrame();
    game::GuiManager::instance()->OnButtonClick("btn-go-songs");
    for (int i = 0; i < 3; ++i) host.RunFrame();
    game::VerticalSongSlider& list = *game::GuiManager::instance()->songsGUISlider;
    platform::ScrollView& scroll = *list.scroll;
    float direction = 1;
    int flings = 0;
    for (auto _ : state) {
        // A new flick whenever the last one has slowed to a snap: towards the far half.
        if (std::abs(scroll.velocity()) < 1000 && !list.isFixing) {
            direction = scroll.offset() > scroll.maxOffset() * 0.5f ? -1.0f : 1.0f;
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
// The generated set alone, and with 200 songs of the player's own.
BENCHMARK(BM_SongPickerFlungSoftware)->Unit(benchmark::kMillisecond)->Iterations(600)->Arg(6)->Arg(206);

}  // namespace

BENCHMARK_MAIN();
