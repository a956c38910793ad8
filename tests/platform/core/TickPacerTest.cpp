#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/TickPacer.h"

using platform::TickPacer;
using platform::VirtualClock;

namespace {

std::vector<int> TicksPerFrame(int fps, int frames) {
    VirtualClock display(fps);
    TickPacer pacer(60);
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) out.push_back(pacer.Due(display.Advance()));
    return out;
}

}  // namespace

// Each display frame runs the ticks whose time has come; over a second of any display rate
// that is exactly 60 ticks, spread as evenly as the rates allow.
TEST(TickPacer, RunsTheTicksEachDisplayRateOwes) {
    struct Case {
        int fps;
        std::vector<int> first;
    };
    for (const Case& c : {Case{60, {1, 1, 1, 1, 1}}, Case{30, {1, 2, 2, 2, 2}}, Case{20, {1, 3, 3, 3}},
                          Case{144, {1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1}}, Case{50, {1, 1, 1, 1, 1, 2}}}) {
        std::vector<int> got = TicksPerFrame(c.fps, c.fps * 10);
        std::vector<int> head(got.begin(), got.begin() + static_cast<long>(c.first.size()));
        EXPECT_EQ(head, c.first) << c.fps << " Hz";
        // The last frame, at (10 fps - 1) / fps seconds, has run every tick due by then (tick k
        // is due at k / 60 s): none lost to rounding, none early.
        int total = 0;
        for (int n : got) total += n;
        EXPECT_EQ(total, (10 * c.fps - 1) * 60 / c.fps + 1) << c.fps << " Hz";
    }
}

// A hitch runs at most kMaxCatchUp ticks in its frame and drops the rest of its time, so the
// frames after it run one tick each again instead of racing to catch up.
TEST(TickPacer, CapsTheCatchUpAfterAHitch) {
    TickPacer pacer(60);
    double now = 0;
    for (int i = 0; i < 10; ++i, now += 1.0 / 60) EXPECT_EQ(pacer.Due(now), 1);
    now += 0.5;  // half a second stalled
    EXPECT_EQ(pacer.Due(now), TickPacer::kMaxCatchUp);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pacer.Due(now += 1.0 / 60), 1);
    EXPECT_NEAR(pacer.dropped(), 0.5 + 1.0 / 60 - TickPacer::kMaxCatchUp / 60.0, 1e-9);
    // A clock that stands still (or a faster display) runs no tick.
    EXPECT_EQ(pacer.Due(now), 0);
}
