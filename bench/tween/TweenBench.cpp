// The tween update with many running tweens; the budget is 200 us per frame for 5,000.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"

namespace {

using namespace platform;

struct Colour : Object {
    Color value = Color::white();
};

// A mix like the game's: moves and scales of transforms, colour and opacity fades, punches
// and shakes. All loop forever so that the count stays put while it is measured.
void BM_TweenUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Host host;
    Tweener& tweener = host.AddService<Tweener>();
    std::vector<Colour> colours(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        GameObject& o = host.scene().CreateObject("o");
        Transform& t = o.transform();
        Colour& c = colours[static_cast<size_t>(i)];
        float d = 0.5f + 0.01f * static_cast<float>(i % 100);
        switch (i % 6) {
            case 0:
                Tween::Move(t, {100, 50, 0}, d).SetEase(Ease::InOutCubic).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tween::Scale(t, {2, 2, 1}, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                Tween::Color(
                    c, [&c] { return c.value; }, [&c](Color v) { c.value = v; }, Color::clear(), d)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 3:
                Tween::Fade(
                    c, [&c] { return c.value.a; }, [&c](float a) { c.value.a = a; }, 0, d)
                    .SetEase(Ease::OutCubic)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 4:
                Tween::PunchScale(t, {0.3f, 0.3f, 0.3f}, d, 10, 1).SetLoops(-1);
                break;
            case 5:
                Tween::ShakeScale(t, d, 0.2f, 10, 70).SetLoops(-1);
                break;
        }
    }
    tweener.Update(1.0f / 60.0f, 1.0f / 60.0f);  // every tween reads its start
    for (auto _ : state) {
        tweener.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    if (tweener.activeCount() != count) state.SkipWithError("tweens ended during the run");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenUpdate)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The cheapest kind alone: linear float fades (opacity, volume), for comparison with the mix.
void BM_TweenUpdateFades(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Host host;
    Tweener& tweener = host.AddService<Tweener>();
    std::vector<Colour> colours(static_cast<size_t>(count));
    for (Colour& c : colours)
        Tween::Fade(
            c, [&c] { return c.value.a; }, [&c](float a) { c.value.a = a; }, 0, 1)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Yoyo);
    tweener.Update(1.0f / 60.0f, 1.0f / 60.0f);
    for (auto _ : state) {
        tweener.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenUpdateFades)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The frame in which a whole batch ends and is compacted out, then replaced.
void BM_TweenChurn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Host host;
    Tweener& tweener = host.AddService<Tweener>();
    std::vector<Transform*> targets;
    for (int i = 0; i < count; ++i) targets.push_back(&host.scene().CreateObject("o").transform());
    for (auto _ : state) {
        for (Transform* t : targets) Tween::LocalMove(*t, {1, 1, 0}, 0.01f);
        tweener.Update(0.02f, 0.02f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenChurn)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
