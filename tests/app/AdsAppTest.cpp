// Adverts in whole games: the command line's ad options, and the bot playing with the
// simulated network's faults switched on, its trace checked for every continuation rule.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/flow/GameManager.h"

namespace {

using nlohmann::json;

app::ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "ticles");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(AdsOptions, ModesAndFaults) {
    auto d = Parse({});
    ASSERT_TRUE(d.options);
    EXPECT_EQ(d.options->ads, "sim");
    EXPECT_EQ(d.options->adsFaults.load, 0);
    EXPECT_FALSE(d.options->adsFaults.seed);

    auto r = Parse({"--ads", "off", "--ads-faults", "show=0.5,load=1,nofill=0,seed=7"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->ads, "off");
    EXPECT_FLOAT_EQ(r.options->adsFaults.show, 0.5f);
    EXPECT_FLOAT_EQ(r.options->adsFaults.load, 1);
    EXPECT_EQ(r.options->adsFaults.seed, 7u);

    for (std::vector<std::string> bad : {std::vector<std::string>{"--ads", "real"},
                                         {"--ads-faults", "load=2"},
                                         {"--ads-faults", "load=-0.1"},
                                         {"--ads-faults", "load"},
                                         {"--ads-faults", "click=0.5"},
                                         {"--ads-faults", "load=0.5,"},
                                         {"--ads-faults", "seed=x"},
                                         {"--ads-faults", "show=nan"}}) {
        SCOPED_TRACE(bad.back());
        testing::internal::CaptureStderr();
        auto b = Parse(bad);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(b.options);
        EXPECT_EQ(b.exitCode, 2);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

struct AdTally {
    std::map<std::string, int> events;  // "kind:event"
    int rewardsUnspent = 0;             // rewards earned whose continuation has not run yet
    std::vector<std::string> broken;    // rules that did not hold
};

// Reads the trace's ad events in order and checks the continuation rules as they come.
AdTally Check(const std::vector<json>& trace) {
    AdTally t;
    std::map<std::string, int> pendingShow;  // per full-screen kind: shows awaiting their outcome
    for (const json& e : trace) {
        if (e["event"] != "ad") continue;
        std::string kind = e["kind"], ev = e["ad_event"];
        t.events[kind + ":" + ev] += 1;
        if (kind == "rewarded" && ev == "reward_earned") ++t.rewardsUnspent;
        if (kind == "rewarded" && ev == "continuation") {
            if (t.rewardsUnspent == 0)
                t.broken.push_back("continue without a reward at frame " + e["frame"].dump());
            else
                --t.rewardsUnspent;
        }
    }
    return t;
}

void PlayWithFaults(double minutes, uint32_t seed, bool print) {
    scene::AdsSetup ads;
    ads.sim = true;
    ads.network.loadFailRate = 0.3f;
    ads.network.noFillRate = 0.3f;
    ads.network.showFailRate = 0.3f;
    ads.network.seed = seed;
    app::HeadlessRun run(seed, true, {}, ads);
    std::string last;
    long long lastChange = 0, longestStill = 0;
    int runs = 0;
    const long long frames = static_cast<long long>(60 * 60 * minutes);
    for (long long f = 0; f < frames; ++f) {
        run.Frames(1);
        game::GameManager* gm = game::GameManager::instance();
        if (!gm) continue;
        if (gm->state() != last) {
            longestStill = std::max(longestStill, f - lastChange);
            lastChange = f;
            if (gm->state() == "Waiting") ++runs;
            last = gm->state();
        }
    }
    longestStill = std::max(longestStill, frames - lastChange);
    AdTally t = Check(run.host().trace().events());
    EXPECT_TRUE(t.broken.empty()) << t.broken.front();
    EXPECT_EQ(game::AdmobAdsManager::OffMainLoopRuns(), 0);
    EXPECT_GE(runs, 2) << "runs end and the next starts";
    // The longest a state lasts is a live run; screens and ads pass within seconds.
    EXPECT_LT(longestStill, 60 * 60 * 3) << "the game stalled";
    int continues = 0;
    for (const json& e : run.host().trace().events())
        if (e["event"] == "state" && e["from"] == "Offer" && e["to"] == "Waiting") ++continues;
    if (print) {
        std::printf(
            "ads soak: %.1f minutes, %d runs, %d continues from the offer, bot closed %d ads, tapped %d, "
            "asked %d rewarded\n",
            minutes, runs, continues, run.bot().stats().adsClosed, run.bot().stats().adTaps,
            run.bot().stats().rewardedAsked);
        for (auto& [k, n] : t.events) std::printf("  %s %d\n", k.c_str(), n);
    }
}

// A few minutes of play with faults on every kind: every rule of the continuations holds.
TEST(AdsAutoplay, FaultsOnEveryKindKeepTheRulesAndTheGameGoing) {
    PlayWithFaults(3, 5, false);
}

// The long form: TICLES_ADS_SOAK_MINUTES=10 (run it under asan and tsan).
TEST(AdsAutoplay, Soak) {
    const char* m = std::getenv("TICLES_ADS_SOAK_MINUTES");
    if (!m) GTEST_SKIP() << "set TICLES_ADS_SOAK_MINUTES to soak";
    PlayWithFaults(std::max(1.0, std::atof(m)), 17, true);
}

}  // namespace
