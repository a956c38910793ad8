// The song generator's cost, per song: rendering, and encoding to Ogg Vorbis. The build-time target
// is the whole catalogue, rendered and encoded, in under 20 s on one core: the sum of these rows.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/songsynth/Output.h"
#include "tools/songsynth/Song.h"
#include "tools/songsynth/Songs.h"
#include "tools/songsynth/Sounds.h"

namespace {

void RenderSongBench(benchmark::State& state) {
    const songsynth::SongDef song = songsynth::Catalogue()[state.range(0)];
    for (auto _ : state) {
        songsynth::RenderedSong r = songsynth::RenderSong(song);
        benchmark::DoNotOptimize(r.audio.left.data());
    }
    state.SetLabel(song.id);
}

void EncodeSongBench(benchmark::State& state) {
    const songsynth::SongDef song = songsynth::Catalogue()[state.range(0)];
    const songsynth::RenderedSong r = songsynth::RenderSong(song);
    const std::string path = (std::filesystem::temp_directory_path() / "bench_songsynth.ogg").string();
    for (auto _ : state) {
        const std::string error = songsynth::WriteOgg(path, r.audio, song.title, 1);
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    std::remove(path.c_str());
    state.SetLabel(song.id);
}

void RenderSoundEffectsBench(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(songsynth::RenderSoundEffects());
}

void AllSongs(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(songsynth::Catalogue().size()); ++i) b->Arg(i);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace

BENCHMARK(RenderSongBench)->Apply(AllSongs);
BENCHMARK(EncodeSongBench)->Apply(AllSongs);
BENCHMARK(RenderSoundEffectsBench)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
