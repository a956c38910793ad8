// Adverts in whole games: the command line's ad options, and the bot playing with the
// simulated network's faults switched on, its trace checked for every continuation rule.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "app/Options.h"
#include "bot/HeadlessRun.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/flow/GameManager.h"
#include "tests/support/RunGame.h"
#include "tests/support/TraceFiles.h"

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

// Reads the trace's ad events in order and checks the rules as they come: a continue only
// after a reward, one full-screen ad at a time, and every retry and every earned reward
// carried through (a retry reloads the scene; a reward continues the run).
AdTally Check(const std::vector<json>& trace, long long lastFrame) {
    AdTally t;
    int onScreen = 0;
    long long retryAt = -1, rewardAt = -1;  // still to be carried through, or -1
    for (const json& e : trace) {
        long long frame = e.value("frame", 0LL);
        if (e["event"] == "button" && e["id"] == "btn-go-retry" && retryAt < 0) retryAt = frame;
        if (e["event"] == "scene_loaded") retryAt = -1;
        if (e["event"] != "ad") continue;
        std::string kind = e["kind"], ev = e["ad_event"];
        t.events[kind + ":" + ev] += 1;
        if (ev == "opened" && ++onScreen > 1)
            t.broken.push_back("two full-screen ads at once at frame " + std::to_string(frame));
        if (ev == "closed") onScreen = std::max(0, onScreen - 1);
        if (kind == "rewarded" && ev == "reward_earned") {
            ++t.rewardsUnspent;
            rewardAt = frame;
        }
        if (kind == "rewarded" && ev == "continuation") {
            if (t.rewardsUnspent == 0)
                t.broken.push_back("continue without a reward at frame " + std::to_string(frame));
            else
                --t.rewardsUnspent;
        }
    }
    // What the session's last seconds began may still be on its way (an interstitial's 2 s).
    constexpr long long kInFlight = 10 * 60;
    if (retryAt >= 0 && retryAt < lastFrame - kInFlight)
        t.broken.push_back("a retry at frame " + std::to_string(retryAt) + " never reloaded");
    if (t.rewardsUnspent > 0 && rewardAt < lastFrame - kInFlight)
        t.broken.push_back("a reward at frame " + std::to_string(rewardAt) + " never continued");
    return t;
}

struct Session {
    int runs = 0, ends = 0, continues = 0;
    AdTally tally;
};

// One session of play from start-up with faults at 30% on every kind, checked as it goes.
Session PlayWithFaults(double minutes, uint32_t seed) {
    scene::AdsSetup ads;
    ads.sim = true;
    ads.network.loadFailRate = 0.3f;
    ads.network.noFillRate = 0.3f;
    ads.network.showFailRate = 0.3f;
    ads.network.seed = seed;
    // A short-sighted bot: runs end sooner, so more of them (and more ad flows) fit the time.
    bot::BotSettings bot;
    bot.horizon = 0.25f;
    bot.decideEvery = 30;
    bot::HeadlessRun run(seed, true, bot, ads);
    Session s;
    std::string last;
    long long since = 0, longestScreen = 0;  // frames in one state other than a live run
    const long long frames = static_cast<long long>(60 * 60 * minutes);
    for (long long f = 0; f < frames; ++f) {
        run.Frames(1);
        game::GameManager* gm = game::GameManager::instance();
        if (!gm) continue;
        if (gm->state() != last) {
            if (last != "Live") longestScreen = std::max(longestScreen, f - since);
            since = f;
            if (gm->state() == "Waiting") ++s.runs;
            if (gm->state() == "Ending") ++s.ends;
            last = gm->state();
        }
    }
    if (last != "Live") longestScreen = std::max(longestScreen, frames - since);
    s.tally = Check(run.host().trace().events(), frames);
    EXPECT_TRUE(s.tally.broken.empty()) << s.tally.broken.front();
    EXPECT_EQ(game::AdmobAdsManager::OffMainLoopRuns(), 0);
    // Screens and ads pass within seconds; only a live run may last.
    EXPECT_LT(longestScreen, 60 * 30) << "the game stalled";
    // A run resumed without a reload is a continue: each one was paid for by an earned reward
    // (the bot never has a spare life: the only lives it gets are rewards, spent at once).
    bool reloaded = false;
    for (const json& e : run.host().trace().events()) {
        if (e["event"] == "scene_loaded") reloaded = true;
        if (e["event"] != "state") continue;
        if (e["to"] == "Waiting" && (e["from"] == "Offer" || e["from"] == "Over") && !reloaded) ++s.continues;
        reloaded = false;
    }
    EXPECT_EQ(s.continues, s.tally.events["rewarded:continuation"]);
    EXPECT_LE(s.tally.events["rewarded:continuation"], s.tally.events["rewarded:reward_earned"]);
    return s;
}

// A few minutes of play with faults on every kind: every rule of the continuations holds.
TEST(AdsAutoplay, FaultsOnEveryKindKeepTheRulesAndTheGameGoing) {
    PlayWithFaults(3, 5);
}

// The long form: TICLES_ADS_SOAK_MINUTES=10 (run it under asan and tsan). A failed load is
// never retried, so a session with faults soon runs out of ads; the soak therefore plays
// sessions of a minute from start-up, as a player who reopens the game.
TEST(AdsAutoplay, Soak) {
    const char* m = std::getenv("TICLES_ADS_SOAK_MINUTES");
    if (!m) GTEST_SKIP() << "set TICLES_ADS_SOAK_MINUTES to soak";
    double minutes = std::max(1.0, std::atof(m));
    std::map<std::string, int> events;
    int runs = 0, continues = 0, sessions = 0;
    for (double played = 0; played < minutes; played += 1, ++sessions) {
        SCOPED_TRACE("session " + std::to_string(sessions));
        Session s = PlayWithFaults(std::min(1.0, minutes - played), 17 + static_cast<uint32_t>(sessions));
        runs += s.runs;
        continues += s.continues;
        for (auto& [k, n] : s.tally.events) events[k] += n;
    }
    std::printf(
        "ads soak: %.1f minutes in %d sessions, %d runs, %d continues (each after an earned reward)\n",
        minutes, sessions, runs, continues);
    for (auto& [k, n] : events) std::printf("  %s %d\n", k.c_str(), n);
}

// The replay list and the daily board read Escape before the game does; under a full-screen
// advert it is the advert's. The idle interstitial opens over each at tick 1701.
TEST(AdsScreens, EscapeUnderAnAdvertIsTheAdverts) {
    const std::filesystem::path trace =
        std::filesystem::temp_directory_path() / ("ticles-escape-" + std::to_string(::getpid()) + ".jsonl");
    for (const char* screen : {"btn-portada-replays", "btn-portada-board"}) {
        SCOPED_TRACE(screen);
        std::string err;
        ASSERT_EQ(testing_support::RunArgs(
                      {"--headless", "--no-prefs", "--quiet", "--server", "http://127.0.0.1:9", "--frames",
                       "2000", "--click", "btn-ad-close@200", "--click", std::string(screen) + "@240",
                       "--key-at", "1900:Escape", "--trace", trace.string()},
                      &err),
                  0)
            << err;
        bool opened = false, closedAtEscape = false;
        std::istringstream lines(testing_support::Slurp(trace));
        for (std::string line; std::getline(lines, line);) {
            json e = json::parse(line, nullptr, false);
            if (e.value("event", "") != "ad" || e.value("kind", "") != "interstitial") continue;
            if (e.value("ad_event", "") == "opened") opened = true;
            if (e.value("ad_event", "") == "closed" && e.value("frame", 0) == 1900) closedAtEscape = true;
        }
        EXPECT_TRUE(opened);
        EXPECT_TRUE(closedAtEscape) << "Escape went to the screen under the advert";
    }
    std::filesystem::remove(trace);
}

}  // namespace
