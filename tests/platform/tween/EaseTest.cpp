/*
 * Checks the easing curves through Evaluate, which maps a progress t to an eased value. Two tests
 * run every curve in one shared table, for exact end values and for jumps along the way. The
 * others compare chosen points with values worked out by hand, and make sure that the elastic and
 * back curves really leave the range 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Ease.h"

namespace platform {
namespace {

// A curve missing from this list is skipped by the end point and continuity tests, so a new one
// has to be added here.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    for (Ease e : kAll) {
        // A failure shows the curve as its enum number, not its name.
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        // NaN compares false with every number, so an ordinary clamp can let it through; the curve
        // must give its start value instead.
        EXPECT_EQ(Evaluate(e, NAN), 0.0f);
    }
}

// Piecewise formulas (InOut halves, bounce arcs) are where typos hide: a jump shows as a step
// much larger than the curve's slope allows (the steepest, circ at its ends, moves 0.032 here).
TEST(Ease, EveryCurveIsContinuous) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        float previous = Evaluate(e, 0.0f);
        for (int i = 1; i <= 2000; ++i) {
            float v = Evaluate(e, static_cast<float>(i) / 2000.0f);
            // Stops at the first jump, which also leaves the curves after it unchecked in that
            // run.
            ASSERT_LT(std::fabs(v - previous), 0.05f) << "at t = " << i / 2000.0f;
            previous = v;
        }
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and at 0.75 it mirrors that as 1 - 0.0625. InExpo
    // at 0.5 is 2^-5. OutBounce first touches 1 at t = 1 / 2.75, where its first arc ends.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below 0 before it goes
        {Ease::OutBack, 0.5f, 1.0876975f},
        // Every symmetric in-out curve passes through the middle.
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, ElasticAndBackOvershoot) {
    // Starting from the normal range means that only values outside it can move these two.
    float lowest = 0, highest = 1;
    for (int i = 1; i < 1000; ++i) {
        float t = i / 1000.0f;
        lowest = std::min({lowest, Evaluate(Ease::InElastic, t), Evaluate(Ease::InBack, t)});
        highest = std::max({highest, Evaluate(Ease::OutElastic, t), Evaluate(Ease::OutBack, t)});
    }
    EXPECT_LT(lowest, -0.05f);
    EXPECT_GT(highest, 1.05f);
}

}  // namespace
}  // namespace platform
