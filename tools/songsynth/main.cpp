// songsynth: writes the song catalogue to --songs DIR (<id>.ogg Ogg Vorbis 48 kHz stereo, <id>.json with
// tempo, duration and the time of every kick, snare and hat hit, index.json with the ids in order) and the
// sound effects to --sounds DIR (<name>.wav, 16-bit 48 kHz). Output is the same on every run; see --help.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tools/songsynth/Output.h"
#include "tools/songsynth/Song.h"
#include "tools/songsynth/Songs.h"
#include "tools/songsynth/Sounds.h"

namespace {

constexpr const char* USAGE =
    "usage: songsynth --songs DIR --sounds DIR [--threads N] [--only ID]\n"
    "  --threads N  songs rendered in parallel (default: all cores)\n"
    "  --only ID    render one song only and no sound effects\n";

// 32-bit FNV-1a over the bytes of `s`, relying on unsigned wraparound. The loop variable is
// unsigned char so that bytes above 127 are not sign-extended before the xor. The result depends
// on the text alone, so a song's id gives WriteOgg the same number on every run.
uint32_t Fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Returns an empty string on success, otherwise the first error; the JSON is skipped when the Ogg
// fails. Both files come from one rendering, so the hit times describe exactly the audio written.
std::string RenderAndWriteSong(const songsynth::SongDef& song, const std::string& dir) {
    const songsynth::RenderedSong rendered = songsynth::RenderSong(song);
    std::string error =
        songsynth::WriteOgg(dir + "/" + song.id + ".ogg", rendered.audio, song.title, Fnv1a(song.id));
    if (error.empty())
        error = songsynth::WriteText(dir + "/" + song.id + ".json", songsynth::SongJson(song, rendered));
    return error;
}

std::string RenderAndWriteSounds(const std::string& dir) {
    for (const songsynth::SoundEffect& fx : songsynth::RenderSoundEffects()) {
        const std::string error = songsynth::WriteWav(dir + "/" + fx.name + ".wav", fx);
        if (!error.empty()) return error;
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    std::string songsDir, soundsDir, only;
    // hardware_concurrency() may return 0 when the count is unknown; one thread is then used.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--songs" && hasValue) {
            songsDir = argv[++i];
        } else if (arg == "--sounds" && hasValue) {
            soundsDir = argv[++i];
        } else if (arg == "--threads" && hasValue) {
            // atoi gives 0 for text that is no number, which becomes 1. Clamping comes before the
            // cast because a negative value would turn into a huge unsigned one.
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--only" && hasValue) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "songsynth: unknown or incomplete option '%s'\n%s", arg.c_str(), USAGE);
            return 2;
        }
    }
    if (songsDir.empty() || (soundsDir.empty() && only.empty())) {
        std::fprintf(stderr, "songsynth: --songs and --sounds are required\n%s", USAGE);
        return 2;
    }

    // The jobs hold references into this vector, so it must stay alive and unchanged until the
    // threads are joined.
    const std::vector<songsynth::SongDef> catalogue = songsynth::Catalogue();
    std::vector<std::function<std::string()>> jobs;
    for (const songsynth::SongDef& song : catalogue) {
        if (only.empty() || song.id == only)
            jobs.push_back([&song, &songsDir] { return RenderAndWriteSong(song, songsDir); });
    }
    // Checked before any directory is created, so a mistyped id leaves nothing on disk.
    if (jobs.empty()) {
        std::fprintf(stderr, "songsynth: no song has the id '%s'\n", only.c_str());
        return 2;
    }
    std::error_code ec;
    for (const std::string& dir : {songsDir, soundsDir}) {
        // create_directories also returns false for a directory that already exists, so only a set
        // `ec` means failure.
        if (!dir.empty() && !std::filesystem::create_directories(dir, ec) && ec) {
            std::fprintf(stderr, "songsynth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
    }
    // With --only, an existing index.json stays as it was.
    if (only.empty()) {
        jobs.push_back([&soundsDir] { return RenderAndWriteSounds(soundsDir); });
        jobs.push_back(
            [&] { return songsynth::WriteText(songsDir + "/index.json", songsynth::IndexJson(catalogue)); });
    }

    // Each job is independent and seeded on its own, so the thread count never changes the output.
    std::vector<std::string> errors(jobs.size());
    // Each index is handed out once, so every job writes its own slot of `errors` without a lock.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t j = next++; j < jobs.size(); j = next++) errors[j] = jobs[j]();
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the main thread works too: 8 threads and 3 jobs start two extra
    // threads.
    for (unsigned t = 1; t < std::min<size_t>(threads, jobs.size()); ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    int failed = 0;
    // Errors print in job order, whichever job finished first.
    for (const std::string& e : errors) {
        if (!e.empty()) {
            std::fprintf(stderr, "songsynth: %s\n", e.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
