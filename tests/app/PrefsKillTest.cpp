// The game killed at random moments, again and again, two games at a time against one
// preference file: the file must always parse, keep what it held, and best must never go down,
// though each game writes the best it knows (a save merges the other's under a lock, and a
// game killed holding the lock drops it).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 200;
constexpr int kAtOnce = 2;
constexpr double kTimeCap = 60;  // seconds; a slow machine runs fewer games rather than longer

// A short run that reaches game over (and its save) on its own: play, a few jumps, then the
// continue offer declined whenever it is up (the misses are logged to /dev/null).
std::vector<std::string> GameArgs(const fs::path& bin, const fs::path& prefs, int seed) {
    std::vector<std::string> a = {
        bin.string(), "--headless", "--quiet",      "--seed",  std::to_string(seed), "--frames",
        "1500",       "--prefs",    prefs.string(), "--click", "btnPortadaPlay@5"};
    std::string touches;
    for (int f = 20; f < 1500; f += 37 + seed % 5)
        touches += (touches.empty() ? "" : ",") + std::to_string(f);
    a.insert(a.end(), {"--touch-at", touches});
    for (int f = 100; f < 1500; f += 10)
        a.insert(a.end(), {"--click", "btn-continue-close@" + std::to_string(f)});
    return a;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& s : args) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

}  // namespace

TEST(PrefsUnderKill, TheFileAlwaysParsesKeepsItsValuesAndBestNeverGoesDown) {
    const fs::path bin = fs::path(TICLES_BINARY_DIR) / "ticles";
    if (!fs::exists(bin)) GTEST_SKIP() << "no game at " << bin;
    std::string tmpl = (fs::temp_directory_path() / "ticles-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl, file = dir / "prefs.json";
    std::ofstream(file) << R"({"best": 0, "lives": 3, "selectedSong": "default", "ul-song-x": 1})";

    // One whole run sets the scale of the random kill moments.
    auto t0 = Clock::now();
    pid_t first = Spawn(GameArgs(bin, file, 1));
    ASSERT_GT(first, 0);
    int status = 0;
    ::waitpid(first, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const double whole = Seconds(t0);

    std::mt19937 rng(20261230);
    std::uniform_real_distribution<double> killAt(0.0, whole * 1.1);
    struct Game {
        pid_t pid;
        Clock::time_point deadline;
    };
    std::vector<Game> games;
    int launched = 0, killed = 0, finished = 0, checks = 0, broken = 0, lost = 0, wentDown = 0, saves = 0;
    int best = 0;
    ino_t lastInode = 0;
    auto check = [&] {
        ++checks;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
        if (!j.is_object()) {
            ++broken;
            ADD_FAILURE() << "after " << launched << " games the file reads: " << text.str();
            return;
        }
        if (j.value("lives", -1) != 3 || j.value("selectedSong", "") != "default" ||
            j.value("ul-song-x", 0) != 1)
            ++lost;
        int b = j.value("best", -1);
        if (b < best) ++wentDown;
        best = std::max(best, b);
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && st.st_ino != lastInode) ++saves, lastInode = st.st_ino;
    };
    check();
    auto start = Clock::now();
    while (!games.empty() || (launched < kRuns && Seconds(start) < kTimeCap)) {
        while (games.size() < kAtOnce && launched < kRuns && Seconds(start) < kTimeCap) {
            ++launched;
            pid_t pid = Spawn(GameArgs(bin, file, launched + 1));
            ASSERT_GT(pid, 0);
            auto delay =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(killAt(rng)));
            games.push_back({pid, Clock::now() + delay});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (size_t i = 0; i < games.size();) {
            if (Clock::now() >= games[i].deadline && ::kill(games[i].pid, SIGKILL) == 0)
                games[i].deadline = Clock::time_point::max();
            if (::waitpid(games[i].pid, &status, WNOHANG) != games[i].pid) {
                ++i;
                continue;
            }
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
                ++killed;
            } else {
                ++finished;
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            }
            check();
            games.erase(games.begin() + static_cast<long>(i));
        }
    }
    int temporaries = 0;
    for (auto& e : fs::directory_iterator(dir))
        temporaries += e.path().filename().string().find(".tmp-") != std::string::npos;
    std::printf(
        "killed games: %d runs (%d killed, %d finished) in %.1f s, one whole run %.2f s; %d checks, %d new "
        "files seen, best %d; %d broken, %d lost values, %d times best went down; %d temporaries left by "
        "kills\n",
        launched, killed, finished, Seconds(start), whole, checks, saves, best, broken, lost, wentDown,
        temporaries);
    EXPECT_GE(launched, 10);  // a loaded machine runs fewer within the time cap, but some
    EXPECT_GT(killed, 0);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(wentDown, 0);
    fs::remove_all(dir);
}
