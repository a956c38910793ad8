// The replay list: opening it reads only the header of each kept replay, so 500 of them list
// in well under 50 ms however long their runs were. And skipping to the last run of a
// 30-minute session, undrawn: every tick before it is simulated, so this is the undrawn tick's
// cost (the target is 2 s for the whole skip, about 19 us a tick).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Host.h"
#include "replay/Replay.h"
#include "replay/ReplayGame.h"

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

// A bot session of 108,000 ticks with adverts, recorded by the game itself; its last run is
// the one that starts latest.
void BM_SkipToTheLastRunOfALongSession(benchmark::State& state) {
    setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);
    const fs::path dir = fs::temp_directory_path() / ("ticles-bench-skip-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = std::string("'") + TICLES_BINARY_DIR +
                            "/ticles' --headless --autoplay --seed 7 " +
                            "--frames 108000 --no-prefs --quiet --record '" + (dir / "r.json").string() + "'";
    if (std::system(cmd.c_str()) != 0) {
        state.SkipWithError("the session could not be recorded");
        return;
    }
    fs::path last = dir / "r.json";
    for (int n = 2; fs::exists(dir / ("r-" + std::to_string(n) + ".json")); ++n)
        last = dir / ("r-" + std::to_string(n) + ".json");
    replay::Replay r;
    if (std::string why = replay::LoadReplay(last, r); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    long long ticks = 0;
    for (auto _ : state) {
        std::string why;
        auto game = replay::ReplayGame::Open(r, why);
        if (!game) {
            state.SkipWithError(why.c_str());
            break;
        }
        while (!game->SkipToRun(60.0)) {
        }
        ticks = game->host().time().frameCount;
    }
    state.counters["ticks"] = static_cast<double>(ticks);
    state.counters["per_tick"] =
        benchmark::Counter(static_cast<double>(ticks),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    fs::remove_all(dir);
}
BENCHMARK(BM_SkipToTheLastRunOfALongSession)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
