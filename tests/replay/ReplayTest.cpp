#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "app/Options.h"
#include "replay/Replay.h"
#include "tests/support/RunGame.h"
#include "tests/support/TraceFiles.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Slurp;
using testing_support::Write;
using testing_support::TraceUpTo;

using testing_support::RunArgs;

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

    // The recording is the run: from the session's start to the run's game over, the continue
    // included, and the time on the game-over screen after it left out.
    replay::Replay rec;
    ASSERT_EQ(replay::LoadReplay(dir_ / "rec.json", rec), "");
    ASSERT_GT(rec.ticks, 1260);
    ASSERT_LT(rec.ticks, 1500);
    EXPECT_EQ(rec.firstTouch, 120);
    EXPECT_EQ(rec.length, rec.ticks - 120);
    EXPECT_GT(rec.distance, 0);
    ASSERT_EQ(RunArgs({"--headless", "--replay", (dir_ / "rec.json").string(), "--trace",
                       (dir_ / "play.jsonl").string()}),
              0);
    EXPECT_EQ(Slurp(dir_ / "play.jsonl"), TraceUpTo(recorded, rec.ticks - 1));

    // The run's own file in the replay folder beside the preferences is the same run. The
    // preferences it starts from are the ones before the run (two lives), not after it.
    std::vector<fs::path> runs = Files(dir_ / "replays");
    ASSERT_EQ(runs.size(), 1u);
    replay::Replay run;
    ASSERT_EQ(replay::LoadReplay(runs[0], run), "");
    EXPECT_EQ(run.prefs["lives"], 2);
    EXPECT_EQ(nlohmann::json::parse(Slurp(dir_ / "prefs.json"))["lives"], 1);
    EXPECT_EQ(run.ticks, rec.ticks);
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
    nlohmann::json hugeBest = good;
    hugeBest["prefs"]["best"] = 18446744073709551615ull;  // 2^64-1, once read as -1
    // Nesting far deeper than a replay has: built only to be refused.
    std::string deep = good.dump();
    deep.replace(deep.find("\"prefs\":{"), 9,
                 "\"prefs\":{\"x\":" + std::string(50000, '[') + std::string(50000, ']') + "},\"p\":{");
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
        // What the game could never have written.
        {"ticks-1e9", with("ticks", 1000000000), "\"ticks\" is out of range"},
        {"frame-8192", with("width", 8192), "frame size"},
        {"music-etc", with("music", "/etc"), "not a music folder"},
        {"music-dev", with("music", "/dev"), "not a music folder"},
        {"music-up", with("music", std::string(std::getenv("HOME")) + "/../../etc"), "not a music folder"},
        {"click-negative", with("clicks", nlohmann::json::array({{-5, "btnPortadaPlay"}})), "must rise"},
        {"click-unsorted", with("clicks", nlohmann::json::array({{90, "a"}, {30, "b"}})), "must rise"},
        {"best-2e64", hugeBest.dump(), "preference \"best\""},
        {"position-1e30", with("input", nlohmann::json::array({{5, 3, 1e30, 10}})),
         "position is out of range"},
        {"deep", deep, "nested too deeply"},
        {"not-a-file", "", "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = dir_ / (std::string(c.name) + ".json");
        if (std::string(c.name) == "not-a-file")
            fs::create_directories(file);
        else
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

// A replay of format 1 (the whole session up to its run's end, no distance or run length)
// still plays, to the same trace.
TEST_F(ReplayTest, AFormatOneReplayStillPlays) {
    ASSERT_EQ(recordRc_, 0);
    nlohmann::json old = nlohmann::json::parse(Slurp(dir_ / "rec.json"));
    for (const char* key : {"distance", "first_touch", "length", "ads_config", "ad_events"}) old.erase(key);
    old["format"] = 1;
    Write(dir_ / "old.json", old.dump());
    replay::Replay r;
    ASSERT_EQ(replay::LoadReplay(dir_ / "old.json", r), "");
    EXPECT_EQ(r.length, r.ticks - r.runStart);
    ASSERT_EQ(RunArgs({"--headless", "--replay", (dir_ / "old.json").string(), "--trace",
                       (dir_ / "old.jsonl").string()}),
              0);
    EXPECT_EQ(Slurp(dir_ / "old.jsonl"), TraceUpTo(Slurp(dir_ / "rec.jsonl"), r.ticks - 1));
}

// The advert settings travel with the replay: a session whose ads.json switches the banner
// off replays without banners, on a machine whose ads.json says otherwise or has none.
TEST(ReplayAdsConfig, TheAdvertSettingsOfTheRecordingAreTheOnesPlayed) {
    setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);
    fs::path dir = fs::temp_directory_path() / ("ticles-replay-adsjson-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(dir / "ads.json", R"({"_enableBanner": false, "_minDelayBetweenInterstitial": 30})");
    ASSERT_EQ(
        RunArgs({"--headless", "--seed", "2", "--frames", "900", "--ads", "sim", "--prefs",
                 (dir / "prefs.json").string(), "--quiet", "--click", "btnPortadaPlay@150", "--touch-at",
                 "200", "--record", (dir / "r.json").string(), "--trace", (dir / "a.jsonl").string()}),
        0);
    replay::Replay r;
    ASSERT_EQ(replay::LoadReplay(dir / "r.json", r), "");
    EXPECT_EQ(r.adsConfig["_enableBanner"], false);
    EXPECT_EQ(r.adsConfig["_minDelayBetweenInterstitial"], 30.0);
    const std::string recorded = Slurp(dir / "a.jsonl");
    EXPECT_EQ(recorded.find(R"("kind":"banner")"), std::string::npos);
    ASSERT_EQ(
        RunArgs({"--headless", "--replay", (dir / "r.json").string(), "--trace", (dir / "b.jsonl").string()}),
        0);
    EXPECT_EQ(Slurp(dir / "b.jsonl"), TraceUpTo(recorded, r.ticks - 1));
    fs::remove_all(dir);
}

replay::Replay Scored(int score, long long writtenAt) {
    replay::Replay r;
    r.score = score;
    r.writtenAt = writtenAt;
    r.ticks = 10;
    r.length = 10;
    return r;
}

TEST(ReplayStore, KeepsTheTenBestAndTheLastAndListsBrokenFiles) {
    fs::path dir = fs::temp_directory_path() / ("ticles-store-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    replay::ReplayStore store(dir);
    // A broken replay of the store's own name, another version's, and a file that is not the
    // store's.
    Write(dir / "run-1-1-0.json", "{\"format\": 2, \"seed\"");
    replay::Replay other = Scored(50, 1);
    other.game = "0.0-other";
    ASSERT_TRUE(replay::SaveReplay(dir / "run-1-1-1.json", other));
    Write(dir / "notes.txt", "mine");
    // Scores 0..13 written in a shuffled order; the last written has a low score.
    const int scores[] = {5, 12, 0, 9, 13, 3, 7, 11, 1, 10, 6, 8, 4, 2};
    long long t = 1000;
    for (int s : scores) ASSERT_TRUE(store.Save(store.NewFile(), Scored(s, ++t)));
    std::vector<replay::ReplayStore::Entry> kept = store.List();
    std::vector<int> keptScores;
    for (const auto& e : kept)
        if (e.error.empty()) keptScores.push_back(e.score);
    EXPECT_EQ(keptScores, (std::vector<int>{13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 2}));
    // The two that cannot be played come last, with the reason; they are never deleted.
    ASSERT_EQ(kept.size(), 13u);
    EXPECT_NE(kept[11].error.find("version 0.0-other"), std::string::npos) << kept[11].error;
    EXPECT_NE(kept[12].error.find("not valid JSON"), std::string::npos) << kept[12].error;
    EXPECT_EQ(kept[0].ticks, 10);
    EXPECT_TRUE(fs::exists(dir / "run-1-1-0.json"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    EXPECT_EQ(Files(dir).size(), 14u);  // eleven replays, the two unplayable, the notes; no temporary left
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

// The list reads headers only: a file whose lists are broken after its header lists as it
// is (it fails only when played); Remove deletes only the folder's own replays.
TEST(ReplayStore, ListsFromHeadersAndRemovesOnlyItsOwnReplays) {
    fs::path dir = fs::temp_directory_path() / ("ticles-remove-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "replays");
    replay::ReplayStore store(dir / "replays");
    const fs::path good = store.NewFile();
    ASSERT_TRUE(store.Save(good, Scored(7, 100)));
    std::string text = Slurp(good);
    const fs::path cut = dir / "replays" / "run-2-2-0.json";
    Write(cut, text.substr(0, text.find("\"input\":")) + "\"input\": [[1, 2, 3, 4, ");
    std::vector<replay::ReplayStore::Entry> list = store.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].error, "");
    EXPECT_EQ(list[1].error, "");
    replay::Replay r;
    EXPECT_NE(replay::LoadReplay(cut, r), "");

    const fs::path broken = dir / "replays" / "run-3-3-0.json";
    Write(broken, "{\"format\": 2");
    const fs::path outside = dir / "run-4-4-0.json";
    ASSERT_TRUE(replay::SaveReplay(outside, Scored(1, 1)));
    const fs::path link = dir / "replays" / "run-5-5-0.json";
    fs::create_symlink(outside, link);
    const fs::path named = dir / "replays" / "mine.json";
    ASSERT_TRUE(replay::SaveReplay(named, Scored(1, 1)));
    const struct {
        fs::path file;
        bool removed;
    } cases[] = {
        {good, true},
        {broken, false},                                     // not a replay: the player's to mend
        {outside, false},                                    // not in the folder
        {dir / "replays" / ".." / "run-4-4-0.json", false},  // nor by a detour
        {link, false},                                       // a link into elsewhere
        {named, false},                                      // not a name the store gives
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(store.Remove(c.file), c.removed);
    }
    EXPECT_FALSE(fs::exists(good));
    EXPECT_TRUE(fs::exists(broken));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(named));
    fs::remove_all(dir);
}

// A save killed between its temporary and the rename leaves ".run-....json.tmp-XXXXXX": an
// old one is removed when the folder is pruned, a fresh one (a save in progress) is not.
TEST(ReplayStore, OldTemporariesOfKilledSavesAreRemoved) {
    fs::path dir = fs::temp_directory_path() / ("ticles-tmp-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path old = dir / ".run-1-1-0.json.tmp-AbC123";
    const fs::path fresh = dir / ".run-1-1-1.json.tmp-XyZ789";
    const fs::path other = dir / ".notes.json.tmp-AbC123";
    for (const fs::path& p : {old, fresh, other}) Write(p, "{");
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(old, longAgo);
    fs::last_write_time(other, longAgo);
    replay::ReplayStore(dir).Prune();
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(other));
    fs::remove_all(dir);
}

// --record FILE that cannot be written: one line and exit code 1, never a device replaced.
TEST(ReplayRecord, AnUnwritableRecordIsOneLineAndExitCodeOne) {
    setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);
    fs::path dir = fs::temp_directory_path() / ("ticles-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(dir / "file", "x");
    for (const fs::path& target : {dir / "file" / "r.json", fs::path("/dev/full")}) {
        SCOPED_TRACE(target.string());
        std::string err;
        EXPECT_EQ(RunArgs({"--headless", "--frames", "300", "--ads", "off", "--no-prefs", "--click",
                           "btnPortadaPlay@30", "--touch-at", "90", "--record", target.string()},
                          &err),
                  1);
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_NE(err.find(target.string()), std::string::npos) << err;
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    fs::remove_all(dir);
}

}  // namespace
