// What a run tells the player beyond its score: each song's own record (attempts, best score
// and distance) under keys of its own, and the first runs' hints that stop once the player
// has scored and never show for the bot.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/flow/GameWorld.h"
#include "game/frontend/RunProgress.h"
#include "game/frontend/SongBests.h"
#include "game/frontend/TutorialHints.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Text.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

namespace bests = game::song_bests;

const bool kSongsFound = [] {
    setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);
    return true;
}();

TEST(SongBests, KeepTheBetterOfEachUnderTheirOwnKeysBesideTheOldOnes) {
    platform::Host host;
    platform::Prefs& p = host.prefs();
    // A preference file from before songs had records of their own.
    p.SetInt("best", 7);
    p.SetInt("coins", 3);
    p.SetString("selectedSong", "neon-drift");
    p.SetInt("ul-song-neon-drift", 1);
    EXPECT_EQ(bests::Describe(bests::Read("neon-drift")), "");  // not played yet

    struct Run {
        int score, distance;
        int bestScore, bestDistance;
    };
    const Run runs[] = {{4, 30, 4, 30}, {2, 55, 4, 55}, {9, 10, 9, 55}, {0, 0, 9, 55}};
    int n = 0;
    for (const Run& r : runs) {
        EXPECT_EQ(bests::AddAttempt("neon-drift"), ++n);
        bests::Offer("neon-drift", r.score, r.distance);
        bests::Record now = bests::Read("neon-drift");
        EXPECT_EQ(now.score, r.bestScore);
        EXPECT_EQ(now.distance, r.bestDistance);
        EXPECT_EQ(now.attempts, n);
    }
    EXPECT_EQ(bests::Describe(bests::Read("neon-drift")), "best 9  \xc2\xb7  55 m");
    EXPECT_EQ(bests::Read("other").attempts, 0);  // each song keeps its own
    EXPECT_EQ(p.GetInt("best"), 7);
    EXPECT_EQ(p.GetInt("coins"), 3);
    EXPECT_EQ(p.GetString("selectedSong"), "neon-drift");
    EXPECT_EQ(p.GetInt("ul-song-neon-drift"), 1);
}

struct RunFeedbackTest : ::testing::Test, testing_support::FlowFixture {
    game::RunProgress& Progress() {
        return *platform::FindObject("Canvas")->GetComponent<game::RunProgress>();
    }
};

TEST_F(RunFeedbackTest, AGameOverCountsAnAttemptAndKeepsTheSongsDistance) {
    StartRun();
    Frames(240);  // four seconds along the empty start of the level
    const std::string song = bests::CurrentSong();
    ASSERT_FALSE(song.empty());
    gm().EndGame();
    Frames(61);
    Click("btn-continue-close");
    Frames(1);
    ASSERT_EQ(gm().state(), "Over");
    bests::Record r = bests::Read(song);
    EXPECT_EQ(r.attempts, 1);
    EXPECT_GT(r.distance, 5);
    ASSERT_TRUE(Progress().overInfo);
    EXPECT_EQ(Progress().overInfo->text.rfind("attempt 1", 0), 0u) << Progress().overInfo->text;

    // The next run has the flag at that distance, and is attempt 2 at its end.
    Click("btn-go-retry");
    Frames(2);
    ASSERT_TRUE(Progress().flag);
    EXPECT_TRUE(Progress().flag->activeSelf());
    EXPECT_FLOAT_EQ(Progress().flag->transform().position().x, r.distance * 64.0f);
    Touch();
    gm().EndGame();
    Frames(61);
    Click("btn-continue-close");
    Frames(1);
    EXPECT_EQ(bests::Read(song).attempts, 2);
}

TEST_F(RunFeedbackTest, HintsShowUntilTheFirstScoreAndNeverAgain) {
    StartRun();
    auto* hints = platform::FindObject("tutorial-hints");
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(hints->GetComponent<game::TutorialHints>()->shown);
    Frames(30);
    // The first line stands in view as the run begins.
    auto lines = hints->GetComponentsInChildren<platform::TextRenderer>();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_GT(lines[0]->color.a, 0.5f);
    EXPECT_EQ(host.prefs().GetInt(game::TutorialHints::kSeenKey), 0);
    game::GameWorld::instance()->AddScore();
    Frames(1);
    EXPECT_EQ(host.prefs().GetInt(game::TutorialHints::kSeenKey), 1);

    gm().GameRestart();
    Frames(2);
    EXPECT_EQ(platform::FindObject("tutorial-hints"), nullptr);  // hidden from now on
}

TEST(RunFeedback, BotRunsNeverShowHints) {
    platform::Host host(platform::HostConfig{});
    host.AddService<platform::ScriptedInput>();
    scene::Setup setup;
    setup.autoplay = true;
    scene::Install(host, setup);
    host.scene().LoadScene(scene::kGameSceneIndex);
    for (int i = 0; i < 3; ++i) host.RunFrame();
    EXPECT_EQ(platform::FindObject("tutorial-hints"), nullptr);
}

}  // namespace
