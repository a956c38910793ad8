// beat-accuracy: runs the game's beat detector over every song of the song set, as the game
// runs it (60 frames a second, the mixer pulled by the frame loop), and prints precision,
// recall and F-measure of its detections against each song's drum ground truth. With
// aubio-tools installed it also scores aubioonset on the same files, as a reference.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "tools/beat-accuracy/BeatRun.h"
#include "tools/beat-accuracy/OnsetScore.h"

// POSIX leaves this declaration to the program; it hands the child process this process's own
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using tools::OnsetScore;

struct Truth {
    std::string id, title;
    double bpm = 0;
    std::vector<double> kick, snare, hat;
};

// The id and the three onset lists are required, while a missing title falls back to the id and a
// missing bpm to 0. On failure t may be partly filled, so callers must use it only when this
// returns true.
bool ReadTruth(const fs::path& file, Truth& t, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        t.id = j.at("id").get<std::string>();
        t.title = j.value("title", t.id);
        t.bpm = j.value("bpm", 0.0);
        t.kick = j.at("kick").get<std::vector<double>>();
        t.snare = j.at("snare").get<std::vector<double>>();
        t.hat = j.at("hat").get<std::vector<double>>();
    } catch (const nlohmann::json::exception& e) {
        error = file.string() + " is not a ground-truth file: " + e.what();
        return false;
    }
    return true;
}

// Returns the first executable match in PATH order, or an empty string when there is none. Empty
// PATH entries are skipped, not taken as the current directory.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // With <=, a trailing colon is still handled: for "/bin:" start becomes 5, the string's size,
    // substr gives an empty entry and the loop breaks.
    while (start <= p.size()) {
        size_t colon = p.find(':', start);
        std::string dir = p.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty()) {
            fs::path candidate = fs::path(dir) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return {};
}

// Runs aubioonset on one file (argument vector, no shell) and reads its onset times.
bool RunAubio(const std::string& exe, const fs::path& file, std::vector<double>& onsets) {
    int out[2];
    if (::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order added: the write end must become stdout before
    // both original pipe descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    // Keeps the child's own messages out of this tool's error output.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // argv holds raw pointers into exe and this copy, so both must outlive the spawn call.
    std::string input = file.string();
    std::vector<char*> argv = {const_cast<char*>(exe.c_str()),
                               const_cast<char*>("-i"),
                               input.data(),
                               const_cast<char*>("-O"),
                               const_cast<char*>("hfc"),
                               const_cast<char*>("-t"),
                               const_cast<char*>("0.3"),
                               nullptr};
    pid_t pid = 0;
    // posix_spawn does no PATH search, hence the full path from FindOnPath. It returns an error
    // number directly, 0 on success.
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return false;
    }
    std::string text;
    char buf[4096];
    // Reads to end of file before waiting: a child blocked on a full pipe would never exit. End of
    // file arrives only because the parent has closed its own write end above.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A signal or a nonzero exit discards the output and leaves onsets untouched.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    onsets.clear();
    size_t pos = 0;
    // One onset per line, the number at its start: "0.5\n1.25\n" gives 0.5 and 1.25. Empty lines
    // are skipped, and a last line without a newline still counts.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!line.empty()) onsets.push_back(std::strtod(line.c_str(), nullptr));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return true;
}

// The column widths match the header printed in main; change both together.
void PrintRow(const std::string& song, const char* what, const OnsetScore& s) {
    std::printf("%-16s %-12s %6d %6d %6d %9.3f %7.3f %7.3f\n", song.c_str(), what, s.truth, s.detections,
                s.hits, s.precision(), s.recall(), s.fmeasure());
}

}  // namespace

// Loads the song index, scores each song and prints its rows, then prints the pooled totals and
// the aubio comparison. An unreadable index ends the run at once, while a song that fails is
// reported, skipped and turned into exit status 1 at the end.
int main(int argc, char** argv) {
    std::string songs = TICLES_SONGS_DIR;
    double window = 0.05;
    bool noAubio = false;
    CLI::App cli{"Scores the game's beat detector against the song set's drum ground truth.",
                 "beat-accuracy"};
    cli.add_option("--songs", songs, "Folder with index.json, <id>.ogg and <id>.json")->capture_default_str();
    cli.add_option("--window", window, "Match window in seconds, either side")->check(CLI::Range(0.001, 1.0));
    cli.add_flag("--no-aubio", noAubio, "Skip the aubioonset reference");
    CLI11_PARSE(cli, argc, argv);
    platform::Log::SetPrintLevel(platform::LogLevel::Warning);

    fs::path dir(songs);
    std::vector<std::string> ids;
    // The handler covers both malformed JSON and valid JSON that is not a list of strings.
    try {
        std::ifstream in(dir / "index.json");
        if (!in) {
            std::fprintf(
                stderr,
                "beat-accuracy: no song index at %s (build the songs target first, or pass --songs DIR)\n",
                (dir / "index.json").c_str());
            return 1;
        }
        ids = nlohmann::json::parse(in).get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "beat-accuracy: %s is not a song index: %s\n", (dir / "index.json").c_str(),
                     e.what());
        return 1;
    }

    // An empty path switches the reference off for the rest of the run.
    const std::string aubio = noAubio ? std::string() : FindOnPath("aubioonset");
    std::printf(
        "Beat detector (both modes) at 60 fps through the mixer; a hit is within +-%.0f ms, each onset "
        "once.\n\n",
        window * 1000);
    std::printf("%-16s %-12s %6s %6s %6s %9s %7s %7s\n", "song", "detector", "truth", "found", "hits",
                "precision", "recall", "F");
    OnsetScore total[5];
    // Same order as the rows array below, since names, rows and totals share one index. The last
    // two labels are both scored against kicks and snares merged: first the energy detections,
    // then the kick and snare detections merged.
    const char* names[5] = {"kick", "snare", "hat", "energy/k+s", "k|s vs k+s"};
    // The game's and aubio's scores for one song against the same merged onsets; aubio's is
    // meaningful only when ran is true.
    struct Reference {
        std::string id;
        OnsetScore game, aubio;
        bool ran = false;
    };
    std::vector<Reference> refs;
    int failures = 0;
    for (const std::string& id : ids) {
        Truth t;
        std::string error;
        if (!ReadTruth(dir / (id + ".json"), t, error)) {
            std::fprintf(stderr, "beat-accuracy: %s: %s\n", id.c_str(), error.c_str());
            ++failures;
            continue;
        }
        const fs::path audio = dir / (id + ".ogg");
        auto clip = platform::AudioClip::Load(audio);
        if (!clip) {
            std::fprintf(stderr, "beat-accuracy: %s: cannot play %s\n", id.c_str(), audio.c_str());
            ++failures;
            continue;
        }
        tools::Detections d = tools::RunDetector(clip);
        // A kick at 1.000 s and a snare at 1.004 s lie within the default 10 ms merge, so they
        // become one onset at 1.000.
        const std::vector<double> drums = tools::MergeOnsets({t.kick, t.snare});
        const OnsetScore rows[5] = {
            tools::ScoreOnsets(t.kick, d.kick, window),
            tools::ScoreOnsets(t.snare, d.snare, window),
            tools::ScoreOnsets(t.hat, d.hat, window),
            tools::ScoreOnsets(drums, d.energy, window),
            tools::ScoreOnsets(drums, tools::MergeOnsets({d.kick, d.snare}), window),
        };
        for (int k = 0; k < 5; ++k) {
            PrintRow(id, names[k], rows[k]);
            // Adds counts, not ratios, so songs with more onsets weigh more: 9 hits of 10 and 1 of
            // 2 pool to a recall of 10/12, about 0.83, where averaging would give 0.70.
            total[k] += rows[k];
        }
        // Row 4 is the game's side of the comparison because, like aubio's output, it is one onset
        // list that does not tell kick from snare.
        Reference r{id, rows[4], {}, false};
        if (!aubio.empty()) {
            std::vector<double> onsets;
            if (RunAubio(aubio, audio, onsets)) {
                r.aubio = tools::ScoreOnsets(drums, onsets, window);
                r.ran = true;
            } else {
                // A failed reference run is not counted as a failure: the game's own scores for
                // the song stand.
                std::fprintf(stderr, "beat-accuracy: %s: aubioonset failed on %s\n", id.c_str(),
                             audio.c_str());
            }
        }
        refs.push_back(r);
    }
    std::printf("\n");
    for (int k = 0; k < 5; ++k) PrintRow("all songs", names[k], total[k]);

    if (aubio.empty()) {
        std::printf("\naubioonset not found (Debian package aubio-tools): no reference scores.\n");
    } else {
        std::printf("\nReference: aubioonset -O hfc -t 0.3 against kick and snare onsets together\n");
        std::printf("%-16s %8s %8s %8s\n", "song", "game F", "aubio F", "aubio P/R");
        // Both sums take only songs aubio managed, so the final line compares the two detectors
        // over the same set; the game's F can therefore differ from the "all songs" row above.
        OnsetScore g, a;
        for (const Reference& r : refs) {
            if (!r.ran) continue;
            std::printf("%-16s %8.3f %8.3f %4.2f/%4.2f\n", r.id.c_str(), r.game.fmeasure(),
                        r.aubio.fmeasure(), r.aubio.precision(), r.aubio.recall());
            g += r.game;
            a += r.aubio;
        }
        std::printf("%-16s %8.3f %8.3f %4.2f/%4.2f\n", "all songs", g.fmeasure(), a.fmeasure(), a.precision(),
                    a.recall());
    }
    // The tables above are still printed, but cover only the songs that could be scored.
    if (failures > 0) {
        std::fprintf(stderr, "beat-accuracy: %d song(s) could not be scored\n", failures);
        return 1;
    }
    return 0;
}
