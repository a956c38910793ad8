// Sessions with adverts replay exactly: the bot's sessions over many seeds, with and without
// the network's faults, and windowed-style sessions scripted as a player plays them (adverts
// that fail, a focus loss, a continue paid with a rewarded advert). Each one is recorded, and
// every run it recorded plays back headless to the same trace byte for byte. The sessions run
// as processes of their own, several at once.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "replay/Replay.h"
#include "tests/support/TraceFiles.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Slurp;
using testing_support::TraceUpTo;

const fs::path kGame = fs::path(TICLES_BINARY_DIR) / "ticles";

// What the sessions should hold between them: an advert on the screen, one that failed, an
// earned reward, a continue, a focus loss.
const char* const kFeatures[] = {R"("ad_event":"opened")", R"("ad_event":"show_failed")",
                                 R"("ad_event":"reward_earned")", R"("from":"Offer","to":"Waiting")",
                                 R"("id":"btnPauseResume")"};
std::atomic<int> seen[std::size(kFeatures)];

// Records a session with `args` into `dir`, then plays its last run; "" when it played back
// to the recorded trace, else what differed.
std::string RecordAndReplay(const fs::path& dir, const std::string& args) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string q = "'" + kGame.string() + "'";
    std::string cmd = q + " --headless --no-prefs --quiet " + args + " --record '" +
                      (dir / "r.json").string() + "' --trace '" + (dir / "a.jsonl").string() + "' 2>'" +
                      (dir / "rec.err").string() + "'";
    if (std::system(cmd.c_str()) != 0) return "the recording failed: " + Slurp(dir / "rec.err");
    const std::string recorded = Slurp(dir / "a.jsonl");
    for (size_t i = 0; i < std::size(kFeatures); ++i)
        if (recorded.find(kFeatures[i]) != std::string::npos) ++seen[i];
    // Every run is a replay of its own; the last one holds the most of the session (the runs
    // before it are its prefix), so it is the one played here.
    fs::path file = dir / "r.json";
    for (int n = 2; fs::exists(dir / ("r-" + std::to_string(n) + ".json")); ++n)
        file = dir / ("r-" + std::to_string(n) + ".json");
    replay::Replay r;
    if (std::string why = replay::LoadReplay(file, r); !why.empty()) return why;
    const fs::path trace = dir / "b.jsonl";
    cmd = q + " --headless --quiet --replay '" + file.string() + "' --trace '" + trace.string() + "' 2>'" +
          (dir / "play.err").string() + "'";
    if (std::system(cmd.c_str()) != 0) return file.string() + " did not play: " + Slurp(dir / "play.err");
    if (Slurp(trace) != TraceUpTo(recorded, r.ticks - 1)) return file.string() + " played another game";
    // The playback saw the adverts the recording saw: no line about them.
    if (Slurp(dir / "play.err").find("adverts differ") != std::string::npos)
        return file.string() + ": " + Slurp(dir / "play.err");
    return "";
}

// Runs `sessions` (name, arguments) a few at a time; one failure line per session that fails.
std::vector<std::string> RunAll(const std::vector<std::pair<std::string, std::string>>& sessions) {
    const fs::path root = fs::temp_directory_path() / ("ticles-replay-ads-" + std::to_string(::getpid()));
    std::vector<std::string> failures;
    const size_t width = 6;
    for (size_t i = 0; i < sessions.size(); i += width) {
        std::vector<std::future<std::string>> batch;
        for (size_t k = i; k < sessions.size() && k < i + width; ++k)
            batch.push_back(std::async(std::launch::async, [&root, &s = sessions[k]] {
                return RecordAndReplay(root / s.first, s.second);
            }));
        for (size_t k = 0; k < batch.size(); ++k)
            if (std::string why = batch[k].get(); !why.empty())
                failures.push_back(sessions[i + k].first + ": " + why);
    }
    fs::remove_all(root);
    return failures;
}

class ReplayAds : public testing::Test {
protected:
    void SetUp() override { setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0); }
};

// Sixteen bot sessions with the simulated network, clean and faulty, each long enough to hold
// several runs with interstitials and rewarded continues.
TEST_F(ReplayAds, BotSessionsOverSixteenSeedsReplayExactly) {
    std::vector<std::pair<std::string, std::string>> sessions;
    for (int seed = 1; seed <= 16; ++seed)
        for (bool faults : {false, true})
            sessions.emplace_back("seed" + std::to_string(seed) + (faults ? "-faults" : ""),
                                  "--autoplay --ads sim --frames 20000 --seed " + std::to_string(seed) +
                                      (faults ? " --ads-faults load=0.3,show=0.3,nofill=0.3" : ""));
    std::vector<std::string> failures = RunAll(sessions);
    EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
}

// What a player in a window does, scripted: close the app-open advert, play, lose the focus
// and come back, die, watch a rewarded advert for the continue (closing adverts as they
// allow), play on, and continue again from the game-over screen; the network fails a third
// of its loads, shows and answers.
TEST_F(ReplayAds, WindowedStyleSessionsReplayExactly) {
    std::string script = "--ads sim --ads-faults load=0.3,show=0.3,nofill=0.3 --frames 3600";
    for (int t : {150, 200, 1900, 2000, 2100, 2900, 3000, 3100})
        script += " --click btn-ad-close@" + std::to_string(t);
    for (int t : {240, 330}) script += " --click btnPortadaPlay@" + std::to_string(t);
    for (int t : {400, 450, 520, 580, 2150, 2200, 2260, 3200, 3260})
        script += " --touch-at " + std::to_string(t);
    script += " --key-at 470:focus-lost --key-at 540:Escape";
    for (int t : {1100, 1300, 1500, 1550, 1650}) script += " --click btn-continue-watch@" + std::to_string(t);
    for (int t : {2500, 2700}) script += " --click btn-continue@" + std::to_string(t);
    std::vector<std::pair<std::string, std::string>> sessions;
    for (int seed = 1; seed <= 6; ++seed)
        sessions.emplace_back("window" + std::to_string(seed), script + " --seed " + std::to_string(seed));
    for (auto& n : seen) n = 0;
    std::vector<std::string> failures = RunAll(sessions);
    EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
    for (size_t i = 0; i < std::size(kFeatures); ++i) EXPECT_GT(seen[i], 0) << kFeatures[i];
}

}  // namespace
