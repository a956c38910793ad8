#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "app/Options.h"
#include "replay/Replay.h"
#include "tests/support/RunGame.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunArgs;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

std::vector<fs::path> Files(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// The trace's lines up to and including frame `last`.
std::string TraceUpTo(const std::string& trace, long long last) {
    std::istringstream in(trace);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (nlohmann::json::parse(line)["frame"].get<long long>() > last) break;
        out += line + "\n";
    }
    return out;
}

class ReplayTest : public testing::Test {
protected:
    // One recorded session for the suite: a run that dies, spends a stored life on the
    // continue offer, and dies again to the game-over screen. A decimal setting (the music
    // volume) travels with it.
    static void SetUpTestSuite() {
        setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);  // the build's songs: the replay checks its song
        dir_ = fs::temp_directory_path() / ("ticles-replay-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write(dir_ / "prefs.json", R"({"lives": 2, "music_volume": 0.7})");
        std::vector<std::string> args = testing_support::ContinueSession((dir_ / "prefs.json").string());
        args.insert(args.end(),
                    {"--trace", (dir_ / "rec.jsonl").string(), "--record", (dir_ / "rec.json").string()});
        recordRc_ = RunArgs(args);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    static inline fs::path dir_;
    static inline int recordRc_ = -1;
};

TEST_F(ReplayTest, RunWithContinuePlaysBackToTheSameTrace) {
    ASSERT_EQ(recordRc_, 0);
    const std::string recorded = Slurp(dir_ / "rec.jsonl");
    // The session really holds a continue paid with a life and a game over after it.
    ASSERT_NE(recorded.find(R"("id":"btn-continue-spend")"), std::string::npos);
    ASSERT_NE(recorded.find(R"("from":"Offer","to":"Waiting")"), std::string::npos);
    ASSERT_NE(recorded.find(R"("event":"game_over")"), std::string::npos);

    ASSERT_EQ(RunArgs({"--headless", "--replay", (dir_ / "rec.json").string(), "--trace",
                       (dir_ / "play.jsonl").string()}),
              0);
    EXPECT_EQ(Slurp(dir_ / "play.jsonl"), recorded);

    // The run's own file in the replay folder beside the preferences ends at its game over
    // and plays back to the same trace up to there. The preferences it starts from are the
    // ones before the run (two lives), not the ones after it.
    std::vector<fs::path> runs = Files(dir_ / "replays");
    ASSERT_EQ(runs.size(), 1u);
    replay::Replay run;
    ASSERT_EQ(replay::LoadReplay(runs[0], run), "");
    EXPECT_EQ(run.prefs["lives"], 2);
    EXPECT_EQ(nlohmann::json::parse(Slurp(dir_ / "prefs.json"))["lives"], 1);
    ASSERT_GT(run.ticks, 1260);
    ASSERT_LT(run.ticks, 1500);
    ASSERT_EQ(RunArgs({"--headless", "--replay", runs[0].string(), "--trace", (dir_ / "run.jsonl").string()}),
              0);
    EXPECT_EQ(Slurp(dir_ / "run.jsonl"), TraceUpTo(recorded, run.ticks - 1));
}

TEST_F(ReplayTest, ReplaysThatCannotBePlayedAreRefusedInOneLine) {
    ASSERT_EQ(recordRc_, 0);
    const nlohmann::json good = nlohmann::json::parse(Slurp(dir_ / "rec.json"));
    ASSERT_FALSE(good["song"]["name"].get<std::string>().empty());
    auto with = [&good](const char* key, nlohmann::json value) {
        nlohmann::json j = good;
        j[key] = std::move(value);
        return j.dump();
    };
    nlohmann::json otherSong = good;
    otherSong["song"]["hash"] = "fnv1a64:0000000000000000";
    nlohmann::json unknownSong = good;
    unknownSong["song"]["name"] = "no-such-song";
    nlohmann::json noSeed = good;
    noSeed.erase("seed");
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"version", with("game", "0.0-other"), "version 0.0-other"},
        {"format", with("format", 99), "format 99"},
        {"song-audio", otherSong.dump(), "other audio"},
        {"song-name", unknownSong.dump(), "not in this game's song list"},
        {"not-json", "{\"format\": 1, ", "not valid JSON"},
        {"no-seed", noSeed.dump(), "no \"seed\""},
        {"bad-input", with("input", nlohmann::json::array({{5, 1}})), "[tick, bits, x, y]"},
        {"bad-faults", with("ads_faults", {{"load", "often"}}), "bad \"load\""},
        {"input-order", with("input", nlohmann::json::array({{9, 3, 0, 0}, {4, 4, 0, 0}})), "must rise"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = dir_ / (std::string(c.name) + ".json");
        Write(file, c.text);
        std::string err;
        EXPECT_EQ(
            RunArgs({"--headless", "--replay", file.string(), "--trace", (dir_ / "x.jsonl").string()}, &err),
            2);
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    }
    std::string err;
    EXPECT_EQ(RunArgs({"--replay", (dir_ / "rec.json").string(), "--touch-at", "5"}, &err), 2);
    EXPECT_EQ(Lines(err), 1) << err;
}

replay::Replay Scored(int score, long long writtenAt) {
    replay::Replay r;
    r.score = score;
    r.writtenAt = writtenAt;
    r.ticks = 10;
    return r;
}

TEST(ReplayStore, KeepsTheTenBestAndTheLastAndSkipsBrokenFiles) {
    fs::path dir = fs::temp_directory_path() / ("ticles-store-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    replay::ReplayStore store(dir);
    // A broken replay of the store's own name, and a file that is not the store's.
    Write(dir / "run-1-1-0.json", "{\"format\": 1, \"seed\"");
    Write(dir / "notes.txt", "mine");
    // Scores 0..13 written in a shuffled order; the last written has a low score.
    const int scores[] = {5, 12, 0, 9, 13, 3, 7, 11, 1, 10, 6, 8, 4, 2};
    long long t = 1000;
    for (int s : scores) {
        testing::internal::CaptureStderr();
        ASSERT_TRUE(store.Save(store.NewFile(), Scored(s, ++t)));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Lines(err), 1) << err;  // the broken file, once per look at the folder
        EXPECT_NE(err.find("run-1-1-0.json"), std::string::npos) << err;
    }
    testing::internal::CaptureStderr();
    std::vector<replay::ReplayStore::Entry> kept = store.List();
    testing::internal::GetCapturedStderr();
    std::vector<int> keptScores;
    for (const auto& e : kept)
        if (e.error.empty()) keptScores.push_back(e.score);
    EXPECT_EQ(keptScores, (std::vector<int>{13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 2}));
    // The broken file is listed last, with why it cannot be played.
    ASSERT_EQ(kept.size(), 12u);
    EXPECT_EQ(kept.back().file.filename(), "run-1-1-0.json");
    EXPECT_NE(kept.back().error.find("cannot be played here"), std::string::npos) << kept.back().error;
    EXPECT_TRUE(fs::exists(dir / "run-1-1-0.json"));  // never deleted: it may be the player's to mend
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    EXPECT_EQ(Files(dir).size(), 13u);  // eleven replays, the broken one, the notes; no temporary left
    fs::remove_all(dir);
}

TEST(ReplayStore, TheBotsRunsStayOutOfThePlayersFolderUnlessAsked) {
    fs::path home = fs::temp_directory_path() / ("ticles-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::vector<std::string> bot = {"--headless", "--autoplay", "--frames", "900",
                                          "--ads",      "off",        "--quiet"};
    auto run = [&bot](std::vector<std::string> extra) {
        std::vector<std::string> args = bot;
        args.insert(args.end(), extra.begin(), extra.end());
        return RunArgs(args);
    };
    ASSERT_EQ(run({}), 0);
    EXPECT_TRUE(Files(home / "ticles" / "replays").empty());
    ASSERT_EQ(run({"--prefs", (home / "p" / "prefs.json").string()}), 0);
    EXPECT_EQ(Files(home / "p" / "replays").size(), 1u);
    // --record still writes its file; the bot's presses of buttons play back too.
    ASSERT_EQ(
        run({"--no-prefs", "--record", (home / "r.json").string(), "--trace", (home / "r.jsonl").string()}),
        0);
    replay::Replay r;
    EXPECT_EQ(replay::LoadReplay(home / "r.json", r), "");
    EXPECT_EQ(r.ticks, 900);
    EXPECT_FALSE(r.clicks.empty());
    ASSERT_EQ(RunArgs({"--headless", "--replay", (home / "r.json").string(), "--trace",
                       (home / "p.jsonl").string()}),
              0);
    EXPECT_EQ(Slurp(home / "p.jsonl"), Slurp(home / "r.jsonl"));
    EXPECT_TRUE(Files(home / "ticles" / "replays").empty());
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    fs::remove_all(home);
}

// A session played from the keyboard: Enter presses the focused PLAY, Space jumps, a focus
// loss pauses and Escape resumes. None of it is a pointer press, and all of it plays back.
TEST(ReplayKeys, AKeyboardSessionPlaysBackToTheSameTrace) {
    fs::path dir = fs::temp_directory_path() / ("ticles-replay-keys-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(RunArgs({"--headless",
                       "--seed",
                       "3",
                       "--frames",
                       "1500",
                       "--ads",
                       "off",
                       "--no-prefs",
                       "--quiet",
                       "--key-at",
                       "60:Return",
                       "--key-at",
                       "200:Space",
                       "--key-at",
                       "260:Space",
                       "--key-at",
                       "300:focus-lost",
                       "--key-at",
                       "400:Escape",
                       "--key-at",
                       "500:Space",
                       "--key-at",
                       "560:Up",
                       "--record",
                       (dir / "k.json").string(),
                       "--trace",
                       (dir / "k.jsonl").string()}),
              0);
    replay::Replay r;
    ASSERT_EQ(replay::LoadReplay(dir / "k.json", r), "");
    EXPECT_EQ(std::count_if(r.keys.begin(), r.keys.end(),
                            [](const replay::ReplayKey& k) { return k.kind != replay::ReplayKey::Up; }),
              7);
    EXPECT_TRUE(r.clicks.empty());
    ASSERT_EQ(
        RunArgs({"--headless", "--replay", (dir / "k.json").string(), "--trace", (dir / "p.jsonl").string()}),
        0);
    const std::string trace = Slurp(dir / "k.jsonl");
    EXPECT_NE(trace.find("btnPauseResume"), std::string::npos);  // the pause really happened
    EXPECT_EQ(Slurp(dir / "p.jsonl"), trace);
    fs::remove_all(dir);
}

}  // namespace
