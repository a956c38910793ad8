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

void BM_UiFrameEveryScreenHidden(benchmark::State& state) {
    game::GuiManager::ResetClassState();
    platform::Host host;
    host.AddService<platform::UiInput>().SetHandler([](platform::ButtonEvent, const std::string&) {});
    host.AddService<platform::Tweener>();
    host.scene().Register(0, "ui", BuildUi);
    host.scene().LoadScene(0);
    host.RunFrame();
    game::GuiManager* gui = game::GuiManager::instance();
    gui->gameHUD->SetActive(false);  // the flags are clear: only the HUD is up, and it goes too
    host.RunFrame();
    long long i = 0;
    for (auto _ : state) {
        host.pointer().position = {static_cast<float>((i * 37) % 1280), static_cast<float>((i * 53) % 720)};
        host.RunFrame();
        ++i;
    }
    state.counters["objects"] = static_cast<double>(host.scene().objectCount());
    game::GuiManager::ResetClassState();
}
BENCHMARK(BM_UiFrameEveryScreenHidden)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same with the HUD up, as in a run: its two buttons are live for the hit-test.
void BM_UiFrameHudUp(benchmark::State& state) {
    game::GuiManager::ResetClassState();
    platform::Host host;
    host.AddService<platform::UiInput>().SetHandler([](platform::ButtonEvent, const std::string&) {});
    host.AddService<platform::Tweener>();
    host.scene().Register(0, "ui", BuildUi);
    host.scene().LoadScene(0);
    host.RunFrame();
    long long i = 0;
    for (auto _ : state) {
        host.pointer().position = {static_cast<float>((i * 37) % 1280), static_cast<float>((i * 53) % 720)};
        host.RunFrame();
        ++i;
    }
    game::GuiManager::ResetClassState();
}
BENCHMARK(BM_UiFrameHudUp)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
