// Whole games played by the bot, headless and seeded; their traces are checked for the rules
// of the level and the heroes over many chunks and several runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "app/HeadlessRun.h"
#include "game/flow/GameManager.h"
#include "game/hero/HeroManager.h"

namespace {

using nlohmann::json;

std::vector<json> Events(const app::HeadlessRun& run, const char* name) {
    std::vector<json> out;
    for (const json& e : const_cast<app::HeadlessRun&>(run).host().trace().events())
        if (e["event"] == name) out.push_back(e);
    return out;
}

void CheckChunks(const app::HeadlessRun* run_) {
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
            EXPECT_EQ(c["start_row"], std::min(prevEnd, 10 - size - 1)) << "the passage goes on where it ended";
        }
    }
    EXPECT_GE(firsts, 2) << "several runs were played";
}

void CheckHeroes(const app::HeadlessRun* run_) {
    std::set<int> spawned, ended;
    for (const json& e : Events(*run_, "hero_spawn")) EXPECT_TRUE(spawned.insert(e["hero"].get<int>()).second);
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

void CheckRuns(const app::HeadlessRun* run_) {
    auto overs = Events(*run_, "game_over");
    ASSERT_GE(overs.size(), 1u);
    EXPECT_GT(const_cast<app::HeadlessRun*>(run_)->bot().stats().retries, 0);
    int best = 0;
    for (const json& e : overs) best = std::max(best, e["score"].get<int>());
    EXPECT_GT(best, 0);
}

// One long game (several runs), checked for the rules of chunks, heroes and the flow.
TEST(AutoplayRun, FourMinutesOfPlayKeepTheRules) {
    app::HeadlessRun run(7, true);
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
}

TEST(AutoplayDeterminism, SameSeedSameGame) {
    auto play = [] {
        app::HeadlessRun r(3, true);
        r.Frames(3000);
        return r.host().trace().events();
    };
    const auto ea = play();
    const auto eb = play();
    ASSERT_EQ(ea.size(), eb.size());
    for (size_t i = 0; i < ea.size(); ++i) ASSERT_EQ(ea[i], eb[i]) << i;
}

// The bot plays run after run; the scene must not grow from one run to the next. Minutes of
// game time come from TICLES_SOAK_MINUTES (default 6, a few runs; the long soak is 30, under asan).
TEST(AutoplaySoak, LiveObjectsStayBoundedAcrossRestarts) {
    int minutes = 6;
    if (const char* m = std::getenv("TICLES_SOAK_MINUTES")) minutes = std::max(1, std::atoi(m));
    app::HeadlessRun run(11);
    std::vector<size_t> atRunStart;
    std::string last;
    size_t peak = 0;
    for (long long f = 0; f < 60LL * 60 * minutes; ++f) {
        run.Frames(1);
        game::GameManager* gm = game::GameManager::instance();
        if (!gm) continue;
        peak = std::max(peak, run.host().scene().objectCount());
        if (gm->state() == "Waiting" && last != "Waiting") atRunStart.push_back(run.host().scene().objectCount());
        last = gm->state();
    }
    ASSERT_GE(atRunStart.size(), 2u) << "the bot restarted at least once";
    EXPECT_LT(peak, 3000u) << "a run's scene stays within a few hundred objects";
    for (size_t i = 1; i < atRunStart.size(); ++i)
        EXPECT_LE(atRunStart[i], atRunStart[0] + 50) << "run " << i;
    std::printf("soak: %d minutes, %zu runs, objects at run starts %zu..%zu, peak %zu\n", minutes, atRunStart.size(),
                *std::min_element(atRunStart.begin(), atRunStart.end()),
                *std::max_element(atRunStart.begin(), atRunStart.end()), peak);
    RecordProperty("runs", static_cast<int>(atRunStart.size()));
    RecordProperty("peak_objects", static_cast<int>(peak));
}

}  // namespace

namespace {

// How far the bot gets: goal lines reached per run over 20 seeds, 10 minutes of play each.
// Not part of the suite (it takes a while); run it with
//   build/release/tests/app/autoplay_tests --gtest_also_run_disabled_tests --gtest_filter='*BotReach*'
TEST(AutoplayStats, DISABLED_BotReach) {
    int runs = 0, lines = 0, best = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        app::HeadlessRun run(seed, true);
        run.Frames(60 * 60 * 10);
        std::set<int> marks;
        for (const json& e : run.host().trace().events()) {
            if (e["event"] == "goal") marks.insert(e["mark"].get<int>());
            if (e["event"] == "game_over") {
                ++runs;
                lines += static_cast<int>(marks.size());
                best = std::max(best, static_cast<int>(marks.size()));
                marks.clear();
            }
        }
    }
    std::printf("bot: %d runs, %.2f goal lines per run, best %d\n", runs, runs ? double(lines) / runs : 0.0, best);
    RecordProperty("lines_per_run", runs ? lines / runs : 0);
}

}  // namespace
