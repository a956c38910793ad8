// The built game as a player first meets it: the real binary, its songs and sounds, its terminal.

#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const fs::path kGame = fs::path(TICLES_BINARY_DIR) / "ticles";

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Scratch {
    fs::path dir =
        fs::temp_directory_path() / ("ticles-firstrun-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
    fs::path operator/(const std::string& f) const { return dir / f; }
};

// Runs the game with `args` as a player would (no TICLES_LOG, no data folder override);
// returns its exit code, with what it printed in out and err.
int RunGame(const std::string& args, const Scratch& s, std::string& out, std::string& err) {
    std::string cmd = "env -u TICLES_LOG -u TICLES_DATA_DIR '" + kGame.string() + "' " + args + " >'" +
                      (s / "out").string() + "' 2>'" + (s / "err").string() + "'";
    int status = std::system(cmd.c_str());
    out = Slurp(s / "out");
    err = Slurp(s / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(FirstRun, TheBuiltGameFindsItsSongsAndSoundsAndPrintsOnlyTheSummary) {
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    Scratch s;
    std::string out, err;
    ASSERT_EQ(
        // The demo's bot presses play itself; a scripted click on a title that is gone would
        // be reported as a miss.
        RunGame("--headless --demo --no-prefs --frames 240 --trace '" +
                    (s / "trace.jsonl").string() + "' --dump-state '" + (s / "state.json").string() + "'",
                s, out, err),
        0);
    // No missing song set or sound effect, no loading line, no library chatter.
    EXPECT_EQ(err, "");
    EXPECT_EQ(out.rfind("ticles demo: ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;

    nlohmann::json state = nlohmann::json::parse(Slurp(s / "state.json"));
    EXPECT_TRUE(state["music"]["clip"].is_string()) << state["music"];
    EXPECT_EQ(state["music"]["playing"], true);
    EXPECT_GE(std::distance(fs::directory_iterator(fs::path(TICLES_BINARY_DIR) / "sounds"),
                            fs::directory_iterator()),
              1);

    // The loading line is still in the trace, at debug level.
    bool preload = false;
    std::istringstream trace(Slurp(s / "trace.jsonl"));
    for (std::string line; std::getline(trace, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        if (e["event"] == "log" && e["message"] == "PRE LOAD") preload = e["level"] == "debug";
    }
    EXPECT_TRUE(preload);
}

TEST(FirstRun, AnInterruptedRecordingIsAWholeWavFile) {
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        Scratch s;
        fs::path wav = s / "rec.wav";
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl(kGame.c_str(), "ticles", "--headless", "--quiet", "--no-prefs", "--frames", "100000000",
                  "--click", "btnPortadaPlay@5", "--audio-out", wav.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Wait for the recording to be well under way rather than for a fixed time: on a loaded
        // machine start-up alone can take seconds, and a signal before the handler is in place
        // would kill the game instead of finishing the file.
        for (int i = 0; i < 1200 && (!fs::exists(wav) || fs::file_size(wav) < 1000000); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(pid, sig);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);

        SF_INFO info{};
        SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
        ASSERT_TRUE(f) << sf_strerror(nullptr);
        std::vector<float> buf(8192);
        sf_count_t read = 0;
        for (sf_count_t got; (got = sf_readf_float(f, buf.data(), 4096)) > 0;) read += got;
        sf_close(f);
        EXPECT_GT(info.frames, 48000);
        EXPECT_EQ(read, info.frames);
        // The header counts every frame in the file: what is left over is the header itself.
        EXPECT_LT(fs::file_size(wav) - static_cast<uintmax_t>(info.frames) * 8, 200u);
    }
}
