// The replay list: opening it reads only the header of each kept replay, so 500 of them list
// in well under 50 ms however long their runs were.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "replay/Replay.h"

namespace fs = std::filesystem;

namespace {

// A replay as a long run writes it: a header with a player's preferences, then its input.
replay::Replay Typical(int i, int inputs) {
    replay::Replay r;
    r.seed = static_cast<uint32_t>(i);
    r.score = i % 97;
    r.distance = 1000.5 * (i % 13);
    r.songName = "pixel-meadow";
    r.songHash = "fnv1a64:fda4564dd62e684f";
    r.prefs = {{"best", 40},
               {"lives", 2},
               {"coins", 12},
               {"selectedSong", "pixel-meadow"},
               {"selectedSkin", "ball"},
               {"music_volume", 0.7},
               {"ul-song-pixel-meadow", 1}};
    r.ticks = 60LL * inputs;
    r.runStart = 20;
    r.firstTouch = 40;
    r.length = r.ticks - 40;
    r.writtenAt = 1767081600000 + i;
    for (int k = 0; k < inputs; ++k) r.input.push_back({60LL * k, k % 2 ? 3 : 0, 1010, 150});
    return r;
}

void BM_ListFiveHundredReplays(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("ticles-bench-replays-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    replay::ReplayStore store(dir);
    fs::create_directories(dir);
    // Runs of a few seconds to ten minutes (600 touches): 0.5 to 12 KB each.
    for (int i = 0; i < 500; ++i)
        replay::SaveReplay(dir / ("run-" + std::to_string(1000 + i) + "-1-0.json"),
                           Typical(i, 10 + (i % 60) * 10));
    size_t listed = 0;
    for (auto _ : state) {
        std::vector<replay::ReplayStore::Entry> list = store.List();
        listed = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["replays"] = static_cast<double>(listed);
    fs::remove_all(dir);
}
BENCHMARK(BM_ListFiveHundredReplays)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
