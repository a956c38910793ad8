// Whole games played by the bot, headless and seeded; their traces are checked for the rules
// of the level and the heroes over many chunks and several runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "bot/HeadlessRun.h"
#include "game/flow/GameManager.h"
#include "game/hazards/LaserBullet.h"
#include "game/hazards/LaserBulletHit.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"

namespace {

using nlohmann::json;

std::vector<json> Events(const bot::HeadlessRun& run, const char* name) {
    std::vector<json> out;
    for (const json& e : const_cast<bot::HeadlessRun&>(run).host().trace().events())
        if (e["event"] == name) out.push_back(e);
    return out;
}

void CheckChunks(const bot::HeadlessRun* run_) {
    auto chunks = Events(*run_, "chunk_started");
    ASSERT_GE(chunks.size(), 15u);  // enough chunks to check; how many depends on the seed's level
    int firsts = 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
        const json& c = chunks[i];
        SCOPED_TRACE(c.dump().substr(0, 120));
        const json& rows = c["canvas"];
        ASSERT_EQ(rows.size(), 10u);
        for (const json& row : rows) ASSERT_EQ(row.size(), 30u);
        for (int x = 0; x < 30; ++x) {
            EXPECT_EQ(rows[0][x], 0);
            EXPECT_EQ(rows[9][x], 0);
        }
        int count = c["COUNT"], size = c["brush_size"];
        if (count == 0) {
            ++firsts;
            EXPECT_EQ(size, 7);
            for (int y = 1; y <= 8; ++y)
                for (int x = 0; x < 15; ++x) EXPECT_EQ(rows[y][x], 2) << x << "," << y;
        } else if (count == 1) {
            EXPECT_EQ(size, 7);
        } else {
            int lo = count >= 6 ? 4 : (count >= 4 ? 5 : 6);
            EXPECT_GE(size, lo);
            EXPECT_LE(size, 8);
        }
        if (i > 0) {
            int prevEnd = chunks[i - 1]["end_row"];
            EXPECT_EQ(c["start_row"], std::min(prevEnd, 10 - size - 1))
                << "the passage goes on where it ended";
        }
    }
    EXPECT_GE(firsts, 2) << "several runs were played";
}

void CheckHeroes(const bot::HeadlessRun* run_) {
    std::set<int> spawned, ended;
    for (const json& e : Events(*run_, "hero_spawn"))
        EXPECT_TRUE(spawned.insert(e["hero"].get<int>()).second);
    for (const json& e : Events(*run_, "hero_die")) {
        int id = e["hero"];
        EXPECT_TRUE(spawned.count(id)) << id;
        EXPECT_TRUE(ended.insert(id).second) << "hero " << id << " reported twice";
    }
    std::set<std::pair<int, int>> counted;
    auto goals = Events(*run_, "goal");
    for (const json& e : goals)
        EXPECT_TRUE(counted.insert({e["mark"].get<int>(), e["hero"].get<int>()}).second) << e.dump();
    EXPECT_FALSE(goals.empty());
    EXPECT_FALSE(Events(*run_, "split").empty());
    EXPECT_GE(Events(*run_, "collect").size(), 16u);
}

// Turrets fire along their allowed angles, every goal crossing leaves a marker, and a goal
// line gives at most one acceleration arrow however many heroes cross it.
void CheckHazards(const bot::HeadlessRun* run_) {
    std::map<std::string, int> spawned;
    for (const json& e : Events(*run_, "hazard_spawn")) {
        spawned[e["kind"].get<std::string>()] += 1;
        EXPECT_EQ(e["chunk"].get<int>(), static_cast<int>(std::floor((e["x"].get<float>() + 480) / 1920)))
            << e.dump();
    }
    EXPECT_GT(spawned["LaserTurret"], 0);
    auto shots = Events(*run_, "shot");
    EXPECT_FALSE(shots.empty());
    for (const json& e : shots) {
        if (e["turret"] != "LaserTurret") continue;
        static const std::set<int> allowed{45, 90, 135, 225, 270, 315};
        EXPECT_TRUE(allowed.count(static_cast<int>(std::lround(e["angle"].get<float>())))) << e.dump();
    }
    std::map<std::string, int> effects;
    for (const json& e : Events(*run_, "effect")) effects[e["kind"].get<std::string>()] += 1;
    std::set<int> marks;
    for (const json& e : Events(*run_, "goal")) marks.insert(e["mark"].get<int>());
    EXPECT_EQ(effects["GotOneEffect"], static_cast<int>(Events(*run_, "goal").size()));
    EXPECT_GT(effects["ArrowParticles"], 0);
    EXPECT_LE(effects["ArrowParticles"], static_cast<int>(marks.size()));
}

void CheckRuns(const bot::HeadlessRun* run_) {
    auto overs = Events(*run_, "game_over");
    ASSERT_GE(overs.size(), 1u);
    EXPECT_GT(const_cast<bot::HeadlessRun*>(run_)->bot().stats().retries, 0);
    int best = 0;
    for (const json& e : overs) best = std::max(best, e["score"].get<int>());
    EXPECT_GT(best, 0);
}

// One long game (several runs), checked for the rules of chunks, heroes and the flow.
TEST(AutoplayRun, FourMinutesOfPlayKeepTheRules) {
    bot::HeadlessRun run(7, true);
    run.Frames(60 * 60 * 4);
    {
        SCOPED_TRACE("chunks");
        CheckChunks(&run);
    }
    {
        SCOPED_TRACE("heroes");
        CheckHeroes(&run);
    }
    {
        SCOPED_TRACE("runs");
        CheckRuns(&run);
    }
    {
        SCOPED_TRACE("hazards");
        CheckHazards(&run);
    }
}

TEST(AutoplayDeterminism, SameSeedSameGame) {
    auto play = [] {
        bot::HeadlessRun r(3, true);
        r.Frames(3000);
        return r.host().trace().events();
    };
    const auto ea = play();
    const auto eb = play();
    ASSERT_EQ(ea.size(), eb.size());
    for (size_t i = 0; i < ea.size(); ++i) ASSERT_EQ(ea[i], eb[i]) << i;
}

// A crowd of a few hundred heroes (grown as collecting grows them, shielded so that most live)
// over the level and its hazards: the broad phase pairs each only with what it may touch, and
// the same seed and the same growth still play the same run, tick for tick, to the last bit of
// every hero's position.
TEST(AutoplayDeterminism, SameSeedSameCrowd) {
    struct Played {
        std::vector<json> events;
        std::vector<float> positions;  // every hero's x and y, every 30 ticks
        size_t peak = 0;
    };
    auto play = [] {
        Played p;
        bot::HeadlessRun r(5, true);
        for (int i = 0; i < 60 * 60; ++i) {
            r.Frames(1);
            game::GameManager* gm = game::GameManager::instance();
            if (i > 60 * 5 && gm && gm->running()) break;
        }
        for (int tick = 0; tick < 900; ++tick) {
            game::HeroManager* hm = game::HeroManager::instance();
            if (!hm) break;
            auto heroes = hm->Heroes();
            if (tick % 60 == 0)  // topped up to 300 once a second, as a good run grows
                for (int guard = 0; !heroes.empty() && heroes.size() < 300 && guard < 2000; ++guard) {
                    game::Hero* h = heroes[static_cast<size_t>(guard) % heroes.size()];
                    h->ShieldUp();
                    hm->GrowOne(2, *h);
                    heroes = hm->Heroes();
                }
            p.peak = std::max(p.peak, heroes.size());
            if (tick % 30 == 0)
                for (game::Hero* h : heroes) {
                    p.positions.push_back(h->transform().position().x);
                    p.positions.push_back(h->transform().position().y);
                }
            r.Frames(1);
        }
        p.events = r.host().trace().events();
        return p;
    };
    const Played a = play();
    const Played b = play();
    EXPECT_GE(a.peak, 300u) << "no crowd grew: the run ended before it could";
    EXPECT_GT(a.positions.size(), 30u * 200u * 2u);
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (size_t i = 0; i < a.positions.size(); ++i) ASSERT_EQ(a.positions[i], b.positions[i]) << i;
    ASSERT_EQ(a.events.size(), b.events.size());
    for (size_t i = 0; i < a.events.size(); ++i) ASSERT_EQ(a.events[i], b.events[i]) << i;
}

// "reduce flashing" changes what is drawn, never what happens: the same seed plays the same game
// with it on or off (within its first minute seed 11 meets spikles, which pulse on the kicks).
TEST(AutoplayDeterminism, ReducedFlashingPlaysTheSameGame) {
    auto play = [](int reduce) {
        bot::HeadlessRun r(11, true);
        r.host().prefs().SetInt("reduce_flashing", reduce);
        r.Frames(3600);
        return r.host().trace().events();
    };
    const auto on = play(1);
    const auto off = play(0);
    ASSERT_EQ(on.size(), off.size());
    for (size_t i = 0; i < on.size(); ++i) ASSERT_EQ(on[i], off[i]) << i;
    int spikles = 0;
    for (const json& e : on) spikles += e.dump().find("\"Spikle\"") != std::string::npos ? 1 : 0;
    EXPECT_GT(spikles, 0) << "no spikle in the run: the setting was not put to the test";
}

// The bot plays run after run; the scene must not grow from one run to the next. Minutes of
// game time come from TICLES_SOAK_MINUTES (default 6, a few runs; CI soaks 10 under asan, about a
// minute of wall time; the long soak is 30). Bullets and effects remove themselves when done.
TEST(AutoplaySoak, LiveObjectsStayBoundedAcrossRestarts) {
    int minutes = 6;
    if (const char* m = std::getenv("TICLES_SOAK_MINUTES")) minutes = std::max(1, std::atoi(m));
    bot::HeadlessRun run(11);
    std::vector<size_t> atRunStart;
    std::string last;
    size_t peak = 0, peakBullets = 0;
    for (long long f = 0; f < 60LL * 60 * minutes; ++f) {
        run.Frames(1);
        game::GameManager* gm = game::GameManager::instance();
        if (!gm) continue;
        peak = std::max(peak, run.host().scene().objectCount());
        if (f % 60 == 0)
            peakBullets = std::max(peakBullets, run.host().scene().FindAll<game::LaserBullet>().size());
        if (gm->state() == "Waiting" && last != "Waiting")
            atRunStart.push_back(run.host().scene().objectCount());
        last = gm->state();
    }
    ASSERT_GE(atRunStart.size(), 2u) << "the bot restarted at least once";
    EXPECT_LT(peak, 3000u) << "a run's scene stays within a few hundred objects";
    EXPECT_LT(peakBullets, 100u) << "bullets leave with the view";
    EXPECT_TRUE(run.host().scene().FindAll<game::LaserBulletHit>().size() < 20u);
    for (size_t i = 1; i < atRunStart.size(); ++i)
        EXPECT_LE(atRunStart[i], atRunStart[0] + 50) << "run " << i;
    std::printf("soak: %d minutes, %zu runs, objects at run starts %zu..%zu, peak %zu\n", minutes,
                atRunStart.size(), *std::min_element(atRunStart.begin(), atRunStart.end()),
                *std::max_element(atRunStart.begin(), atRunStart.end()), peak);
    RecordProperty("runs", static_cast<int>(atRunStart.size()));
    RecordProperty("peak_objects", static_cast<int>(peak));
}

}  // namespace

namespace {

// How far the bot gets: goal lines reached per run over 20 seeds, 10 minutes of play each, for
// the expert; for the novice, its first and tenth runs (played until it has ten). Not part of
// the suite (it takes a few minutes); run it with
//   build/release/tests/bot/autoplay_tests --gtest_also_run_disabled_tests --gtest_filter='*BotReach*'
struct RunStat {
    double seconds = 0;  // from the first touch to the game over
    int lines = 0;       // goal lines crossed
};

std::vector<RunStat> PlayRuns(uint32_t seed, bot::BotSettings bot, long long maxFrames,
                              size_t stopAfterRuns) {
    bot::HeadlessRun run(seed, true, bot);
    std::vector<RunStat> out;
    size_t seen = 0;
    long long start = -1;
    std::set<int> marks;
    for (long long f = 0; f < maxFrames && out.size() < stopAfterRuns; f += 600) {
        run.Frames(600);
        const auto& events = run.host().trace().events();
        for (; seen < events.size(); ++seen) {
            const json& e = events[seen];
            if (e["event"] == "state" && e["to"] == "Live" && start < 0) start = e["frame"].get<long long>();
            if (e["event"] == "goal") marks.insert(e["mark"].get<int>());
            if (e["event"] == "game_over" && start >= 0) {
                out.push_back({static_cast<double>(e["frame"].get<long long>() - start) / 60.0,
                               static_cast<int>(marks.size())});
                marks.clear();
                start = -1;
            }
        }
    }
    return out;
}

template <class T>
T Median(std::vector<T> v) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Summarise(const char* who, const std::vector<std::vector<RunStat>>& bySeed) {
    std::vector<double> secs, firstSecs, tenthSecs;
    std::vector<int> lines, firstLines, tenthLines;
    for (const auto& runs : bySeed) {
        for (const RunStat& r : runs) secs.push_back(r.seconds), lines.push_back(r.lines);
        if (!runs.empty()) firstSecs.push_back(runs[0].seconds), firstLines.push_back(runs[0].lines);
        if (runs.size() >= 10) tenthSecs.push_back(runs[9].seconds), tenthLines.push_back(runs[9].lines);
    }
    double total = 0;
    for (int l : lines) total += l;
    std::printf("%s: %zu runs, %.2f goal lines per run (median %d, best %d), run median %.0f s\n", who,
                lines.size(), lines.empty() ? 0.0 : total / static_cast<double>(lines.size()), Median(lines),
                lines.empty() ? 0 : *std::max_element(lines.begin(), lines.end()), Median(secs));
    std::printf("%s first run: median %.0f s, %d lines; per seed:", who, Median(firstSecs),
                Median(firstLines));
    for (size_t i = 0; i < firstSecs.size(); ++i) std::printf(" %.0fs/%d", firstSecs[i], firstLines[i]);
    std::printf("\n%s tenth run (%zu seeds): median %.0f s, %d lines\n", who, tenthSecs.size(),
                Median(tenthSecs), Median(tenthLines));
}

TEST(AutoplayStats, DISABLED_BotReach) {
    std::vector<std::vector<RunStat>> bySeed;
    for (uint32_t seed = 1; seed <= 20; ++seed) bySeed.push_back(PlayRuns(seed, {}, 60LL * 60 * 10, 1000));
    Summarise("expert", bySeed);
}

TEST(AutoplayStats, DISABLED_NoviceBotReach) {
    std::vector<std::vector<RunStat>> bySeed;
    for (uint32_t seed = 1; seed <= 20; ++seed)
        bySeed.push_back(PlayRuns(seed, bot::BotSettings::Novice(seed), 60LL * 60 * 40, 10));
    Summarise("novice", bySeed);
}

}  // namespace
