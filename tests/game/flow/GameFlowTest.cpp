/*
 * Checks the state machine of a game from loading to retry, along with what it stores: lives, best
 * score and the difficulty counters. Each test builds a fresh FlowFixture, presses buttons through
 * the GUI handler and touches through scripted input, then reads the managers or the preferences.
 * Stored values are set before StartRun, which runs the frames in which they are read. Ending a
 * run leads to the offer only after about a second, so tests wait 61 frames after EndGame.
 */
#include <gtest/gtest.h>

#include "game/hero/HeroManager.h"
#include "game/level/BlockChunk.h"
#include "game/music/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "tests/game/flow/FlowFixture.h"

using testing_support::FlowFixture;

TEST(GameFlow, RunsFromLoadingToGameOverAndRestartsByReload) {
    FlowFixture f;
    f.Frames(1);
    EXPECT_EQ(f.gm().state(), "Title");
    EXPECT_EQ(game::GuiManager::instance()->screen(), "portada");
    EXPECT_FALSE(f.gm().flagEnabled);

    f.Click("btnPortadaPlay");
    f.Frames(1);  // the reload happens at the end of the frame
    EXPECT_EQ(f.gm().state(), "Waiting");
    EXPECT_TRUE(f.gm().flagEnabled);
    EXPECT_TRUE(f.gm().flagRestart);
    EXPECT_FALSE(f.gm().running());

    int started = 0;
    game::GameManager::onStartGame.Subscribe([&] { ++started; });
    f.Touch();
    EXPECT_EQ(f.gm().state(), "Live");
    EXPECT_TRUE(f.gm().running());
    EXPECT_EQ(started, 1);

    f.gm().EndGame();
    EXPECT_EQ(f.gm().state(), "Ending");
    // Brackets the length of the ending: after 59 frames it still runs, and after 61 the offer is
    // up.
    f.Frames(59);
    EXPECT_EQ(f.gm().state(), "Ending");
    f.Frames(2);
    EXPECT_EQ(f.gm().state(), "Offer");
    EXPECT_EQ(game::GuiManager::instance()->screen(), "continue");

    f.Click("btn-continue-close");
    EXPECT_EQ(f.gm().state(), "Over");

    f.Click("btn-go-retry");
    f.Frames(1);
    EXPECT_EQ(f.gm().state(), "Waiting");
    // The retry goes from Over straight to Waiting; the title is not shown a second time.
    EXPECT_EQ(f.States(), (std::vector<std::string>{"Loading", "Title", "Waiting", "Live", "Ending", "Offer", "Over",
                                                    "Waiting"}));
}

TEST(GameFlow, ContinueIsOfferedOncePerLoadAndSpendsALife) {
    FlowFixture f;
    f.host.prefs().SetInt("lives", 1);
    f.StartRun();
    ASSERT_EQ(f.gm().lives, 1);
    // Any value but 0 would do: it shows that the continue keeps the score.
    f.gm().score = 3;
    f.gm().EndGame();
    f.Frames(61);
    ASSERT_EQ(f.gm().state(), "Offer");
    // A higher save count after the spend shows that the preferences were saved, not merely
    // changed in memory.
    int saves = f.host.prefs().saveCount();
    f.Click("btn-continue-spend");
    EXPECT_EQ(f.gm().state(), "Waiting");
    EXPECT_EQ(f.gm().lives, 0);
    EXPECT_EQ(f.host.prefs().GetInt("lives"), 0);
    EXPECT_GT(f.host.prefs().saveCount(), saves);
    EXPECT_FALSE(f.gm().flagReady);  // waits for a touch again
    EXPECT_EQ(f.gm().score, 3);       // the score is kept across a continue

    f.Touch();
    f.gm().EndGame();
    f.Frames(61);
    EXPECT_EQ(f.gm().state(), "Over");  // no second offer in this load
}

TEST(GameFlow, ContinueWithNoLivesEndsTheGameAndWritesNoLives) {
    FlowFixture f;
    f.StartRun();
    f.gm().EndGame();
    f.Frames(61);
    f.Click("btn-continue-spend");
    EXPECT_EQ(f.gm().state(), "Over");
    EXPECT_EQ(f.gm().lives, 0);
    // The key was absent at the start, and a continue that cannot be paid for must not create it.
    EXPECT_FALSE(f.host.prefs().HasKey("lives"));
}

// A negative count in the preference file is no debt: it reads as 0 and pays for nothing.
TEST(GameFlow, NegativeStoredLivesReadAsNone) {
    FlowFixture f;
    f.host.prefs().SetInt("lives", -5);
    f.StartRun();
    EXPECT_EQ(f.gm().lives, 0);
    f.gm().EndGame();
    f.Frames(61);
    f.Click("btn-continue-spend");
    EXPECT_EQ(f.gm().state(), "Over");
}

TEST(GameFlow, BestScoreIsStoredOnlyWhenBeaten) {
    struct Case {
        int storedBest, score;
        bool isNew;
        int bestAfter;
    };
    // Equalling the best (5 and 5) is no record, beating it (5 and 6) is, and a score of 0 on a
    // first game is none either.
    for (Case c : {Case{5, 5, false, 5}, Case{5, 6, true, 6}, Case{0, 0, false, 0}}) {
        FlowFixture f;
        // A stored best of 0 stands for a player without the key, which is why the last check
        // expects no key when the best stays 0.
        if (c.storedBest) f.host.prefs().SetInt("best", c.storedBest);
        f.StartRun();
        f.gm().score = c.score;
        f.gm().EndGame();
        f.Frames(61);
        f.Click("btn-continue-close");
        EXPECT_EQ(f.gm().isnewscore, c.isNew) << c.score;
        EXPECT_EQ(f.gm().best, c.bestAfter);
        EXPECT_EQ(f.host.prefs().GetInt("best"), c.bestAfter);
        EXPECT_EQ(f.host.prefs().HasKey("best"), c.bestAfter > 0);
    }
}

TEST(GameFlow, ATouchOverTheSoundButtonDoesNotStartTheRun) {
    FlowFixture f;
    f.Frames(2);
    f.Click("btnPortadaPlay");
    f.Frames(1);
    // Only hovers, without a click. The first touch is ignored while the pointer is over the
    // button, and the same touch starts the run once it has left.
    game::GuiManager::instance()->OnButtonEnter("btnHudSound");
    f.Touch();
    EXPECT_EQ(f.gm().state(), "Waiting");
    game::GuiManager::instance()->OnButtonExit("btnHudSound");
    f.Touch();
    EXPECT_EQ(f.gm().state(), "Live");
}

TEST(GameFlow, PauseStopsRunningWithoutTouchingTheFlags) {
    FlowFixture f;
    f.StartRun();
    // running() depends on the time scale as well as on the flags, so the run picks up again when
    // the scale returns to 1.
    f.host.time().timeScale = 0;
    EXPECT_FALSE(f.gm().running());
    EXPECT_TRUE(f.gm().flagEnabled && f.gm().flagReady);
    f.host.time().timeScale = 1;
    EXPECT_TRUE(f.gm().running());
}

TEST(GameFlow, PlayMarksTheFirstChunkAndRetryResetsTheDifficulty) {
    FlowFixture f;
    f.Frames(2);
    // Cleared first, so that the 1 below can only come from PLAY.
    game::BlockChunk::T_FIRST_TIME = 0;
    f.Click("btnPortadaPlay");
    EXPECT_EQ(game::BlockChunk::T_FIRST_TIME, 1);
    f.Frames(1);
    f.gm().EndGame();
    f.Frames(61);
    f.Click("btn-continue-close");
    ASSERT_EQ(f.gm().state(), "Over");
    // Values that differ from what RETRY sets, so that each reset shows: 5 becomes 2, 9 becomes 0
    // and 0 becomes 1.
    game::BlockChunk::LEVEL = 5;
    game::BlockChunk::COUNT = 9;
    game::BlockChunk::T_FIRST_TIME = 0;
    f.Click("btn-go-retry");
    // Read before another frame runs: the click itself resets the counters, ahead of the reload.
    EXPECT_EQ(game::BlockChunk::LEVEL, 2);
    EXPECT_EQ(game::BlockChunk::COUNT, 0);
    EXPECT_EQ(game::BlockChunk::T_FIRST_TIME, 1);
    f.Frames(1);
    EXPECT_EQ(f.gm().state(), "Waiting");
}

namespace {
// How many effect voices are playing `clip`; stops them, so that each check counts afresh.
int TakePlays(const std::shared_ptr<platform::AudioClip>& clip) {
    int n = 0;
    for (auto& ref : game::SoundManager::instance()->efxSource)
        if (platform::AudioSource* s = ref.get(); s && s->clip() == clip && s->isPlaying()) {
            ++n;
            s->Stop();
        }
    return n;
}
}  // namespace

TEST(GameFlow, OnlyTouchesDuringALiveRunHop) {
    FlowFixture f;
    f.host.prefs().SetInt("lives", 1);
    // 4800 samples at 48000 a second last 0.1 s, about six frames, so a hop is still playing when
    // it is counted one frame after the touch.
    auto hop = platform::AudioClip::FromSamples("hop", std::vector<float>(4800, 0.1f), 1, 48000);
    f.Frames(2);
    f.Click("btnPortadaPlay");
    f.Frames(1);
    // Set after the PLAY reload, on the hero manager of the scene that is played.
    game::HeroManager::instance()->sound_hop = hop;
    f.Touch();
    ASSERT_EQ(f.gm().state(), "Live");
    EXPECT_EQ(TakePlays(hop), 0) << "the touch that starts the run";
    f.Touch();
    EXPECT_EQ(TakePlays(hop), 1) << "a touch in the live run";

    f.gm().EndGame();
    f.Frames(61);
    f.Click("btn-continue-spend");
    ASSERT_EQ(f.gm().state(), "Waiting");
    // A continue resumes within the same load, so the clip set above is still in place and a count
    // of 0 really means no hop.
    f.Touch();
    ASSERT_EQ(f.gm().state(), "Live");
    EXPECT_EQ(TakePlays(hop), 0) << "the touch that resumes after a continue";
    f.Touch();
    EXPECT_EQ(TakePlays(hop), 1);
}
