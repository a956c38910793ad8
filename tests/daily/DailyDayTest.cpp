/*
 * Checks that a calendar day and its text convert into each other, and that a day and a song list
 * give one repeatable pick.
 */
#include <gtest/gtest.h>

#include <set>

#include "daily/DailyDay.h"

using namespace std::chrono;

TEST(DailyDay, TheDaysTextGoesBothWaysAndOnlyRealDaysParse) {
    sys_days day = sys_days{2026y / December / 30};
    EXPECT_EQ(daily::DayText(day), "2026-12-30");
    EXPECT_EQ(daily::ParseDay("2026-12-30"), day);
    EXPECT_EQ(daily::ParseDay("2028-02-29"), sys_days{2028y / February / 29});
    // Each text breaks one rule; the sign in "+026-12-30" keeps the length at ten, so a length
    // check alone would let it through.
    for (const char* bad :
         {"", "2026-12-3", "2026/12/30", "2026-13-01", "2027-02-29", "2026-12-30 ", "+026-12-30"})
        EXPECT_FALSE(daily::ParseDay(bad)) << bad;
}

TEST(DailyDay, OneDayOnePickWhateverTheSongsOrderAndDaysDiffer) {
    std::vector<std::string> songs = {"neon-drift", "paper-kites", "sugar-rush", "comet-tail"};
    // The same four songs reordered, one of them twice: a pick that depended on the list's order
    // or length would differ from the one made from `songs`.
    std::vector<std::string> shuffled = {"sugar-rush", "comet-tail", "neon-drift", "paper-kites",
                                         "comet-tail"};
    sys_days first = sys_days{2026y / December / 1};
    std::set<uint32_t> seeds;
    std::set<std::string> picked;
    for (int d = 0; d < 31; ++d) {
        daily::DailyPick a = daily::PickFor(first + days{d}, songs);
        daily::DailyPick b = daily::PickFor(first + days{d}, shuffled);
        EXPECT_EQ(a.seed, b.seed);
        EXPECT_EQ(a.song, b.song);
        EXPECT_NE(a.seed, 0u);
        seeds.insert(a.seed);
        picked.insert(a.song);
    }
    EXPECT_EQ(seeds.size(), 31u);
    EXPECT_GE(picked.size(), 3u);  // a month plays more than one song
    EXPECT_EQ(daily::PickFor(first, {}).song, "");
}
