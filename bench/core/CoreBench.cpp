// Frame dispatch and Instantiate costs of the host's core.
#include <benchmark/benchmark.h>

#include "platform/core/Host.h"

namespace {

class Ticker : public platform::ComponentT<Ticker> {
public:
    int n = 0;
    void Update() override { ++n; }
};

class Plain : public platform::ComponentT<Plain> {
public:
    float a = 0, b = 0;
    platform::Ref<platform::GameObject> link;
    // Offers link to the map, so a copy's reference can be redirected; the benchmark below points
    // every link at the template root.
    void Remap(platform::ReferenceMap& map) override { map(link); }
};

// One frame with 10,000 components that override only Update; reported per component.
void BM_FrameDispatch(benchmark::State& state) {
    platform::Host host;
    const int n = static_cast<int>(state.range(0));
    // n is captured by value, so the builder holds its own count when LoadScene needs it.
    host.scene().Register(0, "S", [n](platform::Scene& s) {
        for (int i = 0; i < n; ++i) s.CreateObject("o").AddComponent<Ticker>();
    });
    host.scene().LoadScene(0);
    // One untimed frame first, so that first-frame work stays out of the measurement.
    host.RunFrame();
    for (auto _ : state) host.RunFrame();
    state.SetItemsProcessed(state.iterations() * n);
    // Inverting the rate gives seconds per component: 100 frames of 10,000 in 0.01 s is 1e-8, or
    // 10 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Instantiate (and destroy) a 10-object template with 3 components on each object.
void BM_Instantiate(benchmark::State& state) {
    platform::Host host;
    platform::Scene& s = host.scene();
    platform::GameObject& tpl = s.CreateTemplate("piece");
    platform::GameObject* parent = &tpl;
    for (int i = 0; i < 10; ++i) {
        // The first pass uses the template itself and each later one hangs a child under the
        // previous object, giving a chain ten deep.
        platform::GameObject& o = i == 0 ? tpl : s.CreateObject("part", &parent->transform());
        for (int c = 0; c < 3; ++c) o.AddComponent<Plain>().link = &tpl;
        parent = &o;
    }
    std::vector<platform::GameObject*> made;
    // Matches the batch size below, so push_back never reallocates inside the timing.
    made.reserve(1024);
    for (auto _ : state) {
        made.push_back(&s.Instantiate(tpl, {1, 2, 0}));
        // Copies are destroyed with the clock stopped, once per 1024 so that pausing stays rare.
        if (made.size() == 1024) {
            state.PauseTiming();
            for (auto* m : made) s.Destroy(*m);
            made.clear();
            state.ResumeTiming();
        }
    }
    state.counters["us_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * 10,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
