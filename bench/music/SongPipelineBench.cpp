// The whole music path on a real song file, as a frame pays for it: streaming decode, the
// resampling to the mixer's 48 kHz for a 44.1 kHz file, the mix, and the beat detector. Reported
// as audio seconds per CPU second with every step on the tick's thread (`ahead` 0, as the browser
// build runs), beside `aubioonset -O hfc` on the same file (when aubio's tools are installed):
// the "x_aubio" counter is how many times faster than aubio the game is. "tick_us" is the
// frame thread's CPU time per tick; with `ahead` 1 the streaming thread decodes beside it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sndfile.h>
#include <soxr.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/music/BeatDetection.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kSong = fs::path(TICLES_BINARY_DIR) / "songs" / "neon-drift.ogg";
constexpr double kSeconds = 60;  // of the song, in both files

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The song's first minute as an Ogg Vorbis file at `rate` (the song set is 48 kHz), written once
// per run into the temporary folder; empty when the song set is missing.
fs::path SongAt(int rate) {
    fs::path out = fs::temp_directory_path() /
                   ("ticles-pipeline-" + std::to_string(rate) + "-" + std::to_string(::getpid()) + ".ogg");
    if (fs::exists(out)) return out;
    SF_INFO in{};
    SNDFILE* f = sf_open(kSong.c_str(), SFM_READ, &in);
    if (!f) return {};
    std::vector<float> pcm(static_cast<size_t>(kSeconds * in.samplerate) * 2);
    sf_count_t got = sf_readf_float(f, pcm.data(), static_cast<sf_count_t>(pcm.size() / 2));
    sf_close(f);
    pcm.resize(static_cast<size_t>(got) * 2);
    if (rate != in.samplerate) {
        std::vector<float> res(static_cast<size_t>(static_cast<double>(got) * rate / in.samplerate + 16) * 2);
        size_t made = 0;
        soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        soxr_quality_spec_t q = soxr_quality_spec(SOXR_HQ, 0);
        soxr_oneshot(in.samplerate, rate, 2, pcm.data(), static_cast<size_t>(got), nullptr, res.data(),
                     res.size() / 2, &made, &io, &q, nullptr);
        res.resize(made * 2);
        pcm.swap(res);
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* w = sf_open(out.c_str(), SFM_WRITE, &info);
    if (!w) return {};
    const auto frames = static_cast<sf_count_t>(pcm.size() / 2);
    for (sf_count_t at = 0; at < frames;
         at += 4096)  // in pieces: libvorbis overflows its stack on one huge write
        sf_writef_float(w, pcm.data() + at * 2, std::min<sf_count_t>(4096, frames - at));
    sf_close(w);
    return out;
}

// CPU seconds aubioonset takes on the file (its own decoding included, as ours is); 0 when it
// cannot be run.
double AubioSeconds(const fs::path& file) {
    std::vector<std::string> args = {"aubioonset", "-i", file.string(), "-O", "hfc", "-t", "0.3"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "aubioonset", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return 0;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    auto sec = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return sec(use.ru_utime) + sec(use.ru_stime);
}

// One iteration is one 60 fps frame of the game's audio: the pull of that frame's samples
// (refilling the stream as it drains) and the detector's analysis.
void BM_SongPipelineWithDetector(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const fs::path file = SongAt(rate);
    if (file.empty()) {
        state.SkipWithError(("no song at " + kSong.string() + ": build the 'songs' target").c_str());
        return;
    }
    platform::Host host;
    platform::AudioEngineConfig config;
    config.streamAhead = state.range(1) != 0;
    host.AddService<platform::AudioEngine>(config);
    auto& obj = host.scene().CreateObject("SoundManager");
    auto& source = obj.AddComponent<platform::AudioSource>();
    auto& det = obj.AddComponent<game::BeatDetection>();
    det.beatMode = game::BeatDetection::beatmode::Both;
    source.SetClip(platform::AudioClip::Load(file, platform::AudioClipLoadType::Streaming));
    source.loop = true;
    source.Play();
    for (int i = 0; i < 60; ++i) host.RunFrame();
    double tick = 0;
    const double all0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        double t0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        host.RunFrame();
        tick += Seconds(CLOCK_THREAD_CPUTIME_ID) - t0;
        // A game's tick comes every 16.7 ms, and the streaming thread decodes in between; back
        // to back, ticks would outrun it and decode in its place. A short pause gives it the
        // time it has in a game without making a run last a minute. The pause spins: a sleep
        // would hand the core (and its caches) to whatever else the machine runs.
        if (config.streamAhead) {
            state.PauseTiming();
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(150);
            while (std::chrono::steady_clock::now() < until) {
            }
            state.ResumeTiming();
        }
    }
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - all0;
    state.counters["tick_us"] = tick * 1e6 / static_cast<double>(state.iterations());
    // With the streaming thread the process's time includes the pauses' spinning: the whole
    // pipeline's cost is the run without it, all on one thread as aubio is.
    if (config.streamAhead) return;
    const double ours = static_cast<double>(state.iterations()) / 60.0 / cpu;
    state.counters["audio_s_per_cpu_s"] = ours;
    if (double aubio = AubioSeconds(file); aubio > 0) {
        state.counters["aubio_audio_s_per_cpu_s"] = kSeconds / aubio;
        state.counters["x_aubio"] = ours / (kSeconds / aubio);
    }
}
BENCHMARK(BM_SongPipelineWithDetector)
    ->ArgsProduct({{48000, 44100}, {1, 0}})
    ->ArgNames({"rate", "ahead"})
    ->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
