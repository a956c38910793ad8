// The ad flows of the game on the simulated network: every failure path with the fault
// injector at rate 1, the continuations each kind allows, the banner on every load, the
// inactivity interstitial, the cool-down and the switches.

#include <gtest/gtest.h>

#include "game/ads/AdsDataSO.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using platform::ads::AdNetworkSettings;
using testing_support::AdsFixture;

// Sets just the three failure rates and leaves every other setting at its default. A rate of 1
// makes that step fail each time and 0 never, so each case takes the same path on every run.
AdNetworkSettings Faults(float load, float nofill, float show) {
    AdNetworkSettings s;
    s.loadFailRate = load;
    s.noFillRate = nofill;
    s.showFailRate = show;
    return s;
}

// The name is more than a trace label: the test compares it with string literals to choose its
// expectations, so renaming a row without changing those comparisons silently drops its checks.
struct FaultCase {
    const char* name;
    AdNetworkSettings settings;
};

const FaultCase kFaults[] = {{"load fails", Faults(1, 0, 0)},
                             {"no fill", Faults(0, 1, 0)},
                             {"show fails", Faults(0, 0, 1)},
                             {"no fault", Faults(0, 0, 0)}};

// Drives each fault through the same route (title, offer, declined offer, RETRY) and then reads
// the ad trace. The sign that a retry went ahead is a higher scene load count, whether or not an
// advert was shown on the way.
TEST(AdsFlow, RetryProceedsOnEveryPathAndFailedLoadsAreNotRetried) {
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        // Not about how long the close button and the cool-down take (the tests below are):
        // short ones, so the flows are not waited for second by second.
        AdNetworkSettings settings = c.settings;
        settings.interstitialCloseAfter = 0.25f;
        AdsFixture f(settings);
        f.ads().adsData->_minDelayBetweenInterstitial = 1;
        f.CloseAppOpen();
        f.Frames(2 * 60);  // past the cool-down that the app-open ad started, short of the idle ad
        f.ToOffer(0);
        f.Click("btn-continue-close");
        ASSERT_EQ(f.gm().state(), "Over");
        // Taken before the click, so that the reload caused by RETRY is the one that raises it.
        int loads = f.host.scene().loadCount();
        f.Click("btn-go-retry");
        // Stops at whichever comes first within 10 frames: an advert on screen, or the reload
        // itself when there was none to show.
        f.Until([&] { return f.network().fullScreenShowing() || f.host.scene().loadCount() > loads; }, 10);
        if (f.network().fullScreenShowing()) {
            // The network refuses to close an advert that is still too young, so the close delay
            // has to pass before CloseShowing can return true.
            f.Frames(f.CloseAfterFrames());
            ASSERT_TRUE(f.network().CloseShowing());
        }
        ASSERT_TRUE(f.Until([&] { return f.host.scene().loadCount() > loads; }, 10)) << "the retry proceeds";
        // Another 600 frames, ten seconds, give an unwanted second request or a doubled
        // continuation time to turn up in the trace.
        f.Frames(10 * 60);

        std::vector<std::string> inter = f.AdEvents("interstitial");
        EXPECT_EQ(f.Count("interstitial:continuation"), 1);
        std::string name = c.name;
        if (name == "load fails" || name == "no fill") {
            // The whole list is compared here, so any further interstitial request during those
            // ten seconds fails the test.
            EXPECT_EQ(inter, (std::vector<std::string>{"interstitial:requested", "interstitial:load_failed",
                                                       "interstitial:continuation"}));
            EXPECT_EQ(f.Count("rewarded:requested"), 1) << "nothing is retried after a failed load";
            EXPECT_EQ(f.Count("app_open:requested"), 1);
        }
        if (name == "load fails") {
            EXPECT_TRUE(
                f.Logged("interstitial ad failed to load an ad with error : Code: 0, Message: Internal error "
                         "(simulated load failure)."));
        }
        if (name == "no fill") {
            EXPECT_TRUE(
                f.Logged("interstitial ad failed to load an ad with error : Code: 3, Message: No fill."));
            EXPECT_TRUE(f.Logged("Rewarded ad failed to load an ad with error : Code: 3, Message: No fill."));
        }
        // Only the first five events are compared, because the second request goes on to produce
        // events of its own.
        if (name == "show fails") {
            // A new interstitial is asked for before the continuation runs.
            EXPECT_EQ(std::vector<std::string>(inter.begin(), inter.begin() + 5),
                      (std::vector<std::string>{"interstitial:requested", "interstitial:loaded",
                                                "interstitial:show_failed", "interstitial:requested",
                                                "interstitial:continuation"}));
            EXPECT_TRUE(
                f.Logged("Interstitial ad failed to open full screen content with error : Code: 0, Message: "
                         "Internal error (simulated show failure)."));
            EXPECT_TRUE(
                f.Logged("App open ad failed to open full screen content with error : Code: 0, Message: "
                         "Internal error (simulated show failure)."));
            EXPECT_EQ(f.Count("app_open:requested"), 2) << "reloaded after the failure, not shown";
        }
        if (name == "no fault") {
            // The replacement is requested on the close and before the continuation, so it is
            // already under way when the scene reloads. As above, only a prefix is compared: what
            // follows the eighth event belongs to the replacement.
            EXPECT_EQ(std::vector<std::string>(inter.begin(), inter.begin() + 8),
                      (std::vector<std::string>{"interstitial:requested", "interstitial:loaded",
                                                "interstitial:opened", "interstitial:impression",
                                                "interstitial:paid", "interstitial:closed",
                                                "interstitial:requested", "interstitial:continuation"}));
            for (const char* line :
                 {"Interstitial ad full screen content opened.", "Interstitial ad recorded an impression.",
                  "Interstitial ad full screen content closed.", "App open ad full screen content opened.",
                  "Loading the app open ad.", "Loading the rewarded ad."})
                EXPECT_TRUE(f.Logged(line)) << line;
            EXPECT_EQ(f.Count("app_open:requested"), 2) << "reloaded after the close";
            EXPECT_EQ(f.Count("app_open:opened"), 1) << "the reloaded one is not shown";
        }
        // Holds for all four cases: the flag must also be down where an advert failed and was
        // never there to be closed.
        EXPECT_FALSE(f.adapter().isAdShowing);
    }
}

// Three failures and an early close must leave the offer standing, and only the last row may
// resume the run. Time scale is 0 from the click onwards, so a continuation that waited on game
// time would never arrive.
TEST(AdsFlow, ContinueOnlyAfterAnEarnedRewardHalfASecondOfRealTimeLater) {
    struct Case {
        const char* name;
        AdNetworkSettings settings;
        // Chosen on either side of the moment the reward is earned: 4.5 s is 270 frames and too
        // early, 6 s is 360 frames and late enough.
        float closeAfter;  // seconds; 0: not shown
        bool resumes;
    };
    for (const Case& c :
         {Case{"load fails", Faults(1, 0, 0), 0, false}, Case{"no fill", Faults(0, 1, 0), 0, false},
          Case{"show fails", Faults(0, 0, 1), 0, false}, Case{"closed early", Faults(0, 0, 0), 4.5f, false},
          Case{"reward earned", Faults(0, 0, 0), 6, true}}) {
        SCOPED_TRACE(c.name);
        AdsFixture f(c.settings);
        f.CloseAppOpen();
        f.ToOffer(0);
        ASSERT_EQ(f.gm().state(), "Offer");
        f.Click("btn-continue-watch");
        // Paused: the reward's continuation keeps to real time.
        platform::Time::SetTimeScale(0);
        // Gives the advert time to open before the checks look for it.
        f.Frames(2);
        if (c.closeAfter > 0) {
            ASSERT_TRUE(f.network().fullScreenShowing());
            EXPECT_TRUE(f.adapter().isAdShowing);
            // The game's sound is turned down while the advert is up. The check after the close
            // expects a gain of 1 again in every case, including those where nothing opened.
            EXPECT_FLOAT_EQ(platform::AudioEngine::Find()->mixer().outputGain(),
                            game::AdsManager::DUCKED_GAIN);
            f.Touch();
            EXPECT_EQ(f.gm().state(), "Offer") << "touches go to the ad";
            f.Frames(static_cast<int>(c.closeAfter * 60));
            ASSERT_TRUE(f.network().CloseShowing());
        }
        // Two seconds are four times the half-second wait for the continuation, so a count of 0
        // below means that it never came, not that it is late.
        f.Frames(120);
        EXPECT_FALSE(f.adapter().isAdShowing);
        EXPECT_FLOAT_EQ(platform::AudioEngine::Find()->mixer().outputGain(), 1.0f);
        if (c.resumes) {
            ASSERT_EQ(f.Count("rewarded:reward_earned"), 1);
            // Measured from the reward, not from the close of the advert: 30 frames at 60 a second
            // are the half second.
            EXPECT_EQ(f.FrameOf("rewarded:continuation") - f.FrameOf("rewarded:reward_earned"), 30);
            EXPECT_EQ(f.gm().state(), "Waiting");
            // The stored count starts at 0, the reward adds one life and the continue spends it: 0
            // + 1 - 1 = 0.
            EXPECT_EQ(f.gm().lives, 0) << "the life earned paid for the continue";
        } else {
            EXPECT_EQ(f.Count("rewarded:reward_earned"), 0);
            EXPECT_EQ(f.Count("rewarded:continuation"), 0);
            EXPECT_EQ(f.gm().state(), "Offer");
        }
        std::string name = c.name;
        // One request for the advert that was used and one for its replacement. The two
        // failed-load cases are left out, since a failed load is not followed by another request.
        if (name == "show fails" || name == "closed early") {
            EXPECT_EQ(f.Count("rewarded:requested"), 2) << "a new rewarded ad after every close and failure";
        }
        if (name == "closed early") {
            EXPECT_TRUE(f.Logged("Rewarded ad full screen content closed."));
        }
        // The network calls back from worker threads, yet none of the adapter's handling may run
        // off the main loop. The second check gives the first its meaning: with no worker
        // callbacks at all, a count of 0 would prove nothing.
        EXPECT_EQ(game::AdmobAdsManager::OffMainLoopRuns(), 0);
        EXPECT_GT(f.network().workerCallbacks(), 0);
    }
}

// PLAY reloads the scene, so there are two loads with two requests each, four in all.
TEST(AdsFlow, EveryLoadAsksForTheBannerTwiceOneSecondApart) {
    AdsFixture f;
    // Well past the second request, expected near frame 60, so the first load has made both of its
    // requests before PLAY starts the next load.
    f.Frames(200);
    f.Click("btnPortadaPlay");
    f.Frames(200);
    std::vector<long long> at;
    for (auto& e : f.host.trace().events())
        if (e["event"] == "ad" && e["kind"] == "banner" && e["ad_event"] == "requested")
            at.push_back(e["frame"]);
    // Must stop the test on a mismatch, because the lines below index up to at[3].
    ASSERT_EQ(at.size(), 4u);
    EXPECT_EQ(at[0], 0);
    // One frame of slack either way. The third request has no fixed frame to compare with, as it
    // depends on when PLAY was pressed; only its distance to the fourth matters.
    EXPECT_NEAR(at[1] - at[0], 60, 1);
    EXPECT_NEAR(at[3] - at[2], 60, 1);
    EXPECT_TRUE(f.adapter()._bannerView && f.adapter()._bannerView->visible());
    EXPECT_TRUE(f.network().bannerVisible());

    // The strip stays clear of the HUD.
    platform::GameObject* banner = f.host.scene().Find("AdBanner");
    platform::GameObject* hud = f.host.scene().Find("HUDCanvas");
    ASSERT_TRUE(banner && hud);
    // Strip and HUD are both resolved for the same 1280 by 720 screen, otherwise their rectangles
    // could not be compared.
    platform::ScreenRect b = banner->GetComponent<platform::UiRect>()->Resolve(1280, 720);
    int checked = 0;
    for (platform::Transform* t : hud->transform().children()) {
        auto* r = t->gameObject().GetComponent<platform::UiRect>();
        if (!r) continue;
        platform::ScreenRect h = r->Resolve(1280, 720);
        // Clear means ending before the strip begins in y, or lying wholly to its left or right.
        // With a strip starting at y 660, say, an element at y 20 of height 40 ends at 60 and
        // passes whatever its x.
        EXPECT_TRUE(h.y + h.h <= b.y || h.x + h.w <= b.x || h.x >= b.x + b.w) << t->gameObject().name();
        ++checked;
    }
    // Without this the loop would pass even if no child had a UiRect.
    EXPECT_GT(checked, 0);
}

TEST(AdsFlow, TheIdleInterstitialCountsGameTimeAndShowsDespiteATouchOnItsFrame) {
    AdsFixture f;
    f.CloseAppOpen();
    // Paused, idle time stands still however long.
    platform::Time::SetTimeScale(0);
    float before = f.ads().idleTime();
    // 40 s is well over the 25 s limit, so a clock running on real time would have opened an
    // interstitial here.
    f.Frames(40 * 60);
    EXPECT_FLOAT_EQ(f.ads().idleTime(), before);
    EXPECT_EQ(f.Count("interstitial:opened"), 0);
    platform::Time::SetTimeScale(1);
    // Stops one frame short of the limit: at 24.99 s, for example, adding 1/60 gives about 25.007,
    // so the next frame is the one that crosses it.
    ASSERT_TRUE(f.Until([&] { return f.ads().idleTime() + 1.0f / 60 > game::AdsManager::IDLE_INTERSTITIAL; },
                        30 * 60));
    EXPECT_EQ(f.Count("interstitial:opened"), 0);
    f.Touch();  // the frame on which idle time passes 25 s
    EXPECT_FLOAT_EQ(f.ads().idleTime(), 0);
    // The touch has already put the clock back to 0, but the interstitial that fell due on that
    // same frame must still open.
    f.Frames(2);
    EXPECT_EQ(f.Count("interstitial:opened"), 1);
    f.Frames(2 * 60);
    f.network().CloseShowing();
    // The next one waits for another 25 s without a touch.
    f.Frames(24 * 60);
    EXPECT_EQ(f.Count("interstitial:opened"), 1);
    // 24 s pass without a second opening and 26 s bring one, which pins it between the two checks.
    f.Frames(2 * 60);
    EXPECT_EQ(f.Count("interstitial:opened"), 2);
}

TEST(AdsFlow, TheCoolDownAndTheSwitchesHoldBackWhatTheyName) {
    AdsFixture f;
    f.CloseAppOpen();
    f.ToOffer(0);
    f.Click("btn-continue-close");
    int loads = f.host.scene().loadCount();
    f.Click("btn-go-retry");  // within 20 s of the app-open ad
    f.Frames(2);
    // The cool-down holds back the advert and not the retry, which reloads without waiting.
    EXPECT_EQ(f.host.scene().loadCount(), loads + 1);
    EXPECT_EQ(f.Count("interstitial:continuation:cooldown"), 1);
    EXPECT_EQ(f.Count("interstitial:opened"), 0);
    EXPECT_FALSE(f.ads().CanShowInter);
    // 1230 frames are 20.5 s: past the 20 s cool-down, but below the 25 s idle limit.
    f.Frames(20 * 60 + 30);
    EXPECT_TRUE(f.ads().CanShowInter);

    // Switched off: the retry goes on at once, and the continue offer has no rewarded ad.
    f.ads().adsData->_enableInterstitial = false;
    f.ads().adsData->_enableRewarded = false;
    // A second offer is possible because the retry above reloaded the scene; a load allows only
    // one.
    f.ToOffer(0);
    EXPECT_FALSE(f.ads().RewardedOffered());
    // Pressed although nothing is offered: it must open no advert and leave the offer there to be
    // closed.
    f.Click("btn-continue-watch");
    f.Frames(10);
    EXPECT_FALSE(f.network().fullScreenShowing());
    f.Click("btn-continue-close");
    loads = f.host.scene().loadCount();
    f.Click("btn-go-retry");
    f.Frames(2);
    EXPECT_EQ(f.host.scene().loadCount(), loads + 1);
    // The reason in the trace tells this path from the cool-down, which CanShowInter showed to be
    // over before the switches were turned.
    EXPECT_EQ(f.Count("interstitial:continuation:disabled"), 1);
}

// With false as the second argument there is no ad network to find, so the ads manager has to
// answer RETRY and the offer without one.
TEST(AdsFlow, AdsOffStillRetriesAndNeverOffersARewardedAd) {
    AdsFixture f({}, false);
    EXPECT_EQ(platform::ads::AdNetwork::Find(), nullptr);
    f.Frames(3);
    f.ToOffer(0);
    EXPECT_FALSE(f.ads().RewardedOffered());
    f.Click("btn-continue-close");
    int loads = f.host.scene().loadCount();
    f.Click("btn-go-retry");
    f.Frames(2);
    EXPECT_EQ(f.host.scene().loadCount(), loads + 1);
    // Nothing was even requested, which is stronger than no banner being visible.
    EXPECT_TRUE(f.AdEvents("banner").empty());
}

}  // namespace
