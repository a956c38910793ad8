// The bot's view of where hazards go: its predictions are checked against the hazards' own
// motion in a live scene.

#include <gtest/gtest.h>

#include "bot/AutoplayBot.h"
#include "game/hazards/Spikle.h"
#include "tests/game/hazards/HazardFixture.h"

namespace {

class AutoplayBotPrediction : public ::testing::Test, protected testing_support::HazardFixture {};

// Each kind of path, looked at from a frame into its course, over a frame, half a second, and
// long enough to turn at the end of a line.
TEST_F(AutoplayBotPrediction, SpiklesArePredictedAlongTheirOwnPaths) {
    const int kinds[] = {ids.spikleStatic, ids.spikleLeftRight, ids.spikleUpDown, ids.spikleCircle};
    for (int id : kinds) {
        SCOPED_TRACE(id);
        game::Spikle& s = *Make(id, {800, 20, 0}).GetComponent<game::Spikle>();
        Frames(1);
        s.myTime = 0.9f;  // a line path turns 1.1 s on
        for (int ahead : {1, 30, 90}) {
            const platform::Vec2 predicted = bot::PredictSpikle(s, static_cast<float>(ahead) / 60.0f);
            Frames(ahead);
            const platform::Vec2 actual = s.transform().position().xy();
            EXPECT_NEAR(predicted.x, actual.x, 0.05f) << ahead;
            EXPECT_NEAR(predicted.y, actual.y, 0.05f) << ahead;
        }
        if (id != ids.spikleStatic) {
            EXPECT_NE(s.transform().position(), s.origin) << "it moved";
        }
        platform::Destroy(s.gameObject());
    }
}

}  // namespace
