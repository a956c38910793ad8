// The interface's share of a frame: every screen of the game built, all hidden as they are
// during a run's busiest stretch, with the pointer moving across where the buttons would be.
// The frame holds nothing else, so its time is the interface's cost (hit-testing the live
// buttons, the GUI manager's and the transitions' hooks, the frame loop's own work).

#include <benchmark/benchmark.h>

#include "game/frontend/GuiManager.h"
#include "platform/core/Host.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/UiInput.h"
#include "scene/Screens.h"

namespace {

void BuildUi(platform::Scene& s) {
    scene::BuildScreens(s);
    scene::ConfigureGuiManager(s.CreateObject("GameManager").AddComponent<game::GuiManager>());
}

// A host with the interface and nothing else, its screens built and set up.
struct UiOnly {
    platform::Host host;
    long long frame = 0;
    UiOnly() {
        game::GuiManager::ResetClassState();
        host.AddService<platform::UiInput>().SetHandler([](platform::ButtonEvent, const std::string&) {});
        host.AddService<platform::Tweener>();
        host.scene().Register(0, "ui", BuildUi);
        host.scene().LoadScene(0);
        host.RunFrame();
    }
    ~UiOnly() { game::GuiManager::ResetClassState(); }
    // One frame with the pointer somewhere else over the window.
    void Frame() {
        host.pointer().position = {static_cast<float>((frame * 37) % 1280),
                                   static_cast<float>((frame * 53) % 720)};
        host.RunFrame();
        ++frame;
    }
};

void BM_UiFrameEveryScreenHidden(benchmark::State& state) {
    UiOnly ui;
    // The flags are clear, so only the HUD is up; it goes too.
    game::GuiManager::instance()->gameHUD->SetActive(false);
    ui.host.RunFrame();
    for (auto _ : state) ui.Frame();
    state.counters["objects"] = static_cast<double>(ui.host.scene().objectCount());
}
BENCHMARK(BM_UiFrameEveryScreenHidden)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same with the HUD up, as in a run: its two buttons are live for the hit-test.
void BM_UiFrameHudUp(benchmark::State& state) {
    UiOnly ui;
    for (auto _ : state) ui.Frame();
}
BENCHMARK(BM_UiFrameHudUp)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
