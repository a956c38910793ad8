// Replays watched and exported inside the running game: the watched game is the replay's game
// tick for tick, and the player's game comes back as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "replay/Replay.h"
#include "replay/ReplayGame.h"
#include "scene/GameScene.h"
#include "tests/support/RunGame.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunArgs;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

// The trace without the lines of button presses (the watch's own press is one).
std::string WithoutButtons(const std::string& trace) {
    std::istringstream in(trace);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find(R"("event":"button")") == std::string::npos) out += line + "\n";
    return out;
}

class WatchTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);
        dir_ = fs::temp_directory_path() / ("ticles-watch-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    // A session that dies, spends a life, dies again to the game-over screen; `extra` is added.
    static int Session(const std::string& name, std::vector<std::string> extra) {
        fs::create_directories(dir_ / name);
        Write(dir_ / name / "prefs.json", R"({"lives": 2, "music_volume": 0.7})");
        std::vector<std::string> args = {"--headless",
                                         "--seed",
                                         "5",
                                         "--frames",
                                         "1500",
                                         "--ads",
                                         "off",
                                         "--prefs",
                                         (dir_ / name / "prefs.json").string(),
                                         "--click",
                                         "btnPortadaPlay@60",
                                         "--touch-at",
                                         "120",
                                         "--click",
                                         "btn-continue-spend@1200",
                                         "--touch-at",
                                         "1260",
                                         "--trace",
                                         (dir_ / name / "trace.jsonl").string(),
                                         "--dump-state",
                                         (dir_ / name / "state.json").string(),
                                         "--record",
                                         (dir_ / name / "rec.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunArgs(args);
    }

    static inline fs::path dir_;
};

// The player's game is untouched by watching its last run: the same trace, the same state at
// the end and a preference file identical byte for byte to a session that did not watch. No
// temporary folder is needed (here TMPDIR names nothing).
TEST_F(WatchTest, WatchingLeavesThePlayersGameAsItWas) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ASSERT_EQ(Session("plain", {}), 0);
    setenv("TMPDIR", (dir_ / "no-such-folder").c_str(), 1);
    std::string err;
    int rc = Session("watched", {"--click", "btn-go-watch@1470"});
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_EQ(rc, 0);
    const std::string watched = Slurp(dir_ / "watched" / "trace.jsonl");
    ASSERT_NE(watched.find(R"("id":"btn-go-watch")"), std::string::npos);
    EXPECT_EQ(WithoutButtons(watched), WithoutButtons(Slurp(dir_ / "plain" / "trace.jsonl")));
    EXPECT_EQ(Slurp(dir_ / "watched" / "state.json"), Slurp(dir_ / "plain" / "state.json"));
    EXPECT_EQ(Slurp(dir_ / "watched" / "prefs.json"), Slurp(dir_ / "plain" / "prefs.json"));
}

// A replay played by a game of its own beside a running game (in the middle of its own run)
// gives the trace a headless replay gives, and the running game then goes on as if nothing had
// happened.
TEST_F(WatchTest, AGameInsideTheGameIsTheReplaysGame) {
    ASSERT_EQ(Session("rec", {}), 0);
    const fs::path rec = dir_ / "rec" / "rec.json";
    ASSERT_EQ(RunArgs({"--headless", "--replay", rec.string(), "--trace", (dir_ / "alone.jsonl").string()}),
              0);
    replay::Replay r;
    ASSERT_EQ(replay::LoadReplay(rec, r), "");

    auto runLive = [](bool watch, const fs::path& trace, const replay::Replay* rec, const fs::path& inside) {
        platform::HostConfig cfg;
        cfg.seed = 9;
        platform::Host live(cfg);
        EXPECT_TRUE(live.trace().Open(trace));
        auto& input = live.AddService<platform::ScriptedInput>();
        input.ClickAt(60, "btnPortadaPlay");
        input.PressAt(100);
        scene::Setup setup;
        scene::Install(live, setup);
        live.scene().LoadScene(scene::kGameSceneIndex);
        for (int i = 0; i < 400; ++i) live.RunTick();
        if (watch) {
            std::string why;
            replay::ReplayGame::Options options;
            options.trace = inside.string();
            auto game = replay::ReplayGame::Open(*rec, options, why);
            ASSERT_TRUE(game) << why;
            while (!game->SkipToRun(1.0)) {
            }
            EXPECT_GT(game->runTick(), rec->runStart);
            while (!game->ended()) game->Tick();
            game->host().trace().Close();
        }
        for (int i = 0; i < 400; ++i) live.RunTick();
        live.trace().Close();
    };
    runLive(false, dir_ / "live-plain.jsonl", nullptr, {});
    runLive(true, dir_ / "live-watched.jsonl", &r, dir_ / "inside.jsonl");
    EXPECT_EQ(Slurp(dir_ / "inside.jsonl"), Slurp(dir_ / "alone.jsonl"));
    EXPECT_EQ(Slurp(dir_ / "live-watched.jsonl"), Slurp(dir_ / "live-plain.jsonl"));
}

}  // namespace
