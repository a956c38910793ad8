// A seeded game played by the bot, its trace checked for the rules of hazards and power-ups
// over many chunks and several runs.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "bot/HeadlessRun.h"

namespace {

using nlohmann::json;

TEST(HazardRun, HazardsAndPowerupsKeepTheirRules) {
    bot::HeadlessRun run(11, true);
    run.Frames(60 * 60 * 6);
    const auto& events = run.host().trace().events();

    int load = 0;
    std::set<std::pair<int, int>> chunks;         // (load, chunk index) started
    std::map<std::pair<int, int>, int> ordinary;  // (load, COUNT) -> ordinary power-ups given
    std::map<int, int> collections;               // load -> collection power-ups given
    std::map<std::string, int> kinds, given, taken;
    std::set<int> behavs;
    long long lastFreezeTaken = -1;
    int freezes = 0;
    for (const json& e : events) {
        const std::string ev = e["event"];
        if (ev == "scene_loaded") ++load;
        if (ev == "chunk_started") chunks.insert({load, e["index"].get<int>()});
        if (ev == "hazard_spawn") {
            SCOPED_TRACE(e.dump());
            const std::string kind = e["kind"];
            ++kinds[kind];
            if (kind == "Spikle") behavs.insert(e["behav"].get<int>());
            // Every hazard stands in a chunk of this load; a ball may have rolled into the next.
            int chunk = e["chunk"];
            EXPECT_TRUE(chunks.count({load, chunk}) ||
                        (kind == "TrollBall" && chunks.count({load, chunk - 1})));
        }
        if (ev == "powerup_given") {
            SCOPED_TRACE(e.dump());
            const std::string kind = e["kind"];
            ++given[kind];
            int count = e["COUNT"];
            if (kind == "Song" || kind == "Skin") {
                EXPECT_GE(count, 5);
                EXPECT_EQ(++collections[load], 1) << "one collection power-up per scene load";
            } else {
                EXPECT_EQ(++ordinary[std::make_pair(load, count)], 1) << "one ordinary power-up per chunk";
            }
        }
        if (ev == "powerup_taken") {
            const std::string kind = e["kind"];
            ++taken[kind];
            EXPECT_LE(taken[kind], given[kind]) << "taken only what was given";
            if (kind == "Freeze") lastFreezeTaken = e["frame"];
        }
        if (ev == "freeze") {
            ++freezes;
            EXPECT_EQ(e["duration"], 8);
            EXPECT_EQ(e["frame"], lastFreezeTaken) << "a freeze comes from a freeze power-up";
        }
    }
    // What the bot meets depends on how far it gets and on the order of the chunk's props, both
    // tuned elsewhere: the rules above are the test, these only say that there was something to check.
    EXPECT_GE(load, 3) << "several runs";
    // The order of the props brings the killers within a few chunks of every run, so these six
    // minutes meet them all (the pushers come later; ten minutes of the game with its music,
    // scripts/seed-check, meet every kind).
    for (const char* kind : {"Spikle", "LaserTurret", "BlackHoleCore", "LaserMultiTurret"})
        EXPECT_GT(kinds[kind], 0) << kind;
    int givenTotal = 0, takenTotal = 0;
    for (auto& [k, n] : given) givenTotal += n;
    for (auto& [k, n] : taken) takenTotal += n;
    EXPECT_GT(givenTotal, 3);
    std::printf("hazard run: %zu kinds, %zu spikle paths, %d power-ups given, %d taken, %d freezes\n",
                kinds.size(), behavs.size(), givenTotal, takenTotal, freezes);
    EXPECT_EQ(freezes, taken["Freeze"]);
}

}  // namespace
