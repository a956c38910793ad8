// The simulated ad network on a bare headless host: load timing and faults, the worker thread,
// determinism under the virtual clock, and what the overlay lets the player do.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Host.h"

namespace {

using namespace platform::ads;

// A host with the network as its service, owned by the host, so the pointer is good for as long as
// the Net lives. Time moves by running frames, 60 to the second, which lets the tests state delays
// as frame counts.
struct Net {
    platform::Host host;
    AdNetwork* network;
    explicit Net(AdNetworkSettings s = {}) : host(platform::HostConfig{}) {
        network = &host.AddService<AdNetwork>(s);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    long long frame() { return host.time().frameCount; }
};

// What a load reported, and where: written by the worker, read by the test after the frame
// loop has waited for the worker.
struct LoadResult {
    // Guards the fields that the load callback writes on the worker thread.
    std::mutex m;
    bool done = false, gotAd = false, gotError = false;
    std::string error;
    std::thread::id thread;
    // Set by the test rather than the callback: frames from the request to the answer, or -1 while
    // unknown.
    long long frame = -1;
    std::shared_ptr<InterstitialAd> ad;
};

// Starts a load and returns at once. The callback keeps a reference to r, so r must stay alive
// until the answer has come; callers run frames for that.
void LoadInterstitial(Net&, LoadResult& r,
                      const std::string& unit = "sim-app-pub-0000000000000000/1000000002") {
    InterstitialAd::Load(unit, AdRequest{},
                         [&r](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                             std::lock_guard lock(r.m);
                             r.done = true;
                             r.gotAd = ad != nullptr;
                             r.gotError = e.has_value();
                             if (e) r.error = e->message;
                             r.thread = std::this_thread::get_id();
                             r.ad = ad;
                         });
}

TEST(AdNetwork, LoadsArriveOnTheWorkerWithinTheDelayAndInTheSameFrameEveryRun) {
    std::vector<long long> frames;
    // Each run builds its own host and network, so equal frame counts mean the delay repeats from
    // a fresh start instead of following the real clock.
    for (int run = 0; run < 2; ++run) {
        Net n;
        n.Frames(1);
        LoadResult r;
        LoadInterstitial(n, r);
        long long start = n.frame();
        for (int i = 0; i < 120 && !r.done; ++i) {
            n.Frames(1);
            std::lock_guard lock(r.m);
            if (r.done) r.frame = n.frame() - start;
        }
        ASSERT_TRUE(r.done);
        EXPECT_TRUE(r.gotAd && !r.gotError);
        EXPECT_NE(r.thread, std::this_thread::get_id()) << "callbacks come on the worker, as a real SDK's do";
        EXPECT_EQ(r.thread, n.network->workerThread());
        // The delay lies between 0.3 s and 1.5 s, with one frame of slack at either end: 17 to 91
        // frames. The loop's limit of 120 leaves room beyond that.
        EXPECT_GE(r.frame, 0.3 * 60 - 1);
        EXPECT_LE(r.frame, 1.5 * 60 + 1);
        EXPECT_TRUE(r.ad->CanShowAd());
        frames.push_back(r.frame);
    }
    EXPECT_EQ(frames[0], frames[1]);
}

TEST(AdNetwork, InjectedFaultsAndBadUnitsEndLoadsAndShows) {
    struct Case {
        const char* name;
        AdNetworkSettings settings;
        std::string unit;
        bool ad, error;
    };
    // A rate of 1 makes the fault certain, so no case depends on chance.
    AdNetworkSettings load, nofill;
    load.loadFailRate = 1;
    nofill.noFillRate = 1;
    const std::string good = "sim-app-pub-0000000000000000/1000000002";
    // A malformed unit is reported through the same callback as a network fault, with an error and
    // no ad, so callers have one failure path to handle.
    for (const Case& c :
         {Case{"load", load, good, false, true}, Case{"nofill", nofill, good, false, true},
          Case{"bad unit", {}, "ca-pub-123/456", false, true}, Case{"fine", {}, good, true, false}}) {
        SCOPED_TRACE(c.name);
        Net n(c.settings);
        LoadResult r;
        LoadInterstitial(n, r, c.unit);
        // Beyond the longest load delay of 1.5 s, or 90 frames.
        n.Frames(100);
        std::lock_guard lock(r.m);
        ASSERT_TRUE(r.done);
        EXPECT_EQ(r.gotAd, c.ad);
        EXPECT_EQ(r.gotError, c.error) << r.error;
        if (std::string(c.name) == "nofill") {
            EXPECT_EQ(r.error, "No fill.") << "an empty answer says so";
        }
    }

    // Loading is left to succeed here, since a show can fail only once there is an ad to show.
    AdNetworkSettings show;
    show.showFailRate = 1;
    Net n(show);
    LoadResult r;
    LoadInterstitial(n, r);
    n.Frames(100);
    // Atomic because ad callbacks may run on the worker thread while the test thread reads the
    // counts.
    std::atomic<int> failed{0}, opened{0};
    r.ad->OnAdFullScreenContentFailed([&](AdError) { ++failed; });
    r.ad->OnAdFullScreenContentOpened([&] { ++opened; });
    r.ad->Show();
    // Show reports its outcome through callbacks, so frames have to run before the counts are
    // read.
    n.Frames(2);
    EXPECT_EQ(failed.load(), 1);
    EXPECT_EQ(opened.load(), 0);
    EXPECT_FALSE(n.network->fullScreenShowing());
    EXPECT_FALSE(r.ad->CanShowAd()) << "a failed show spends the ad";
}

TEST(AdNetwork, OverlayTakesThePointerAndHoldsTheCloseAndTheReward) {
    Net n;
    n.Frames(1);
    std::shared_ptr<RewardedAd> rewarded;
    LoadResult inter;
    LoadInterstitial(n, inter);
    RewardedAd::Load("sim-app-pub-0000000000000000/1000000003", AdRequest{},
                     [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { rewarded = ad; });
    // Covers both loads, which were requested in the same frame; the pointers are read after this
    // wait.
    n.Frames(100);
    ASSERT_TRUE(inter.ad && rewarded);

    // Interstitial: the close button does nothing for 2 s; presses never reach the game.
    std::atomic<int> closed{0}, clicked{0}, paid{0}, impressions{0};
    inter.ad->OnAdFullScreenContentClosed([&] { ++closed; });
    inter.ad->OnAdClicked([&] { ++clicked; });
    // Adds 1 only for a positive value in USD, so the count checks the contents of the payment as
    // well as its arrival.
    inter.ad->OnAdPaid([&](AdValue v) { paid += v.value > 0 && v.currencyCode == "USD"; });
    inter.ad->OnAdImpressionRecorded([&] { ++impressions; });
    inter.ad->Show();
    n.Frames(2);
    ASSERT_TRUE(n.network->fullScreenShowing());
    EXPECT_EQ(paid.load(), 1);
    EXPECT_EQ(impressions.load(), 1);
    float x = 0, y = 0;
    ASSERT_TRUE(n.network->CloseButtonCentre(x, y));
    // Feeds one press straight to the network and returns whether the game would still see it: the
    // network takes a press by clearing the pressed flag. The flag is reset afterwards so that the
    // next full frame does not see the same press again.
    auto press = [&](float px, float py) {
        n.host.pointer().position = {px, py};
        n.host.pointer().pressed = true;
        n.network->FrameBegin(n.host);  // as the frame's first step sees a press
        bool reached = n.host.pointer().pressed;
        n.host.pointer().pressed = false;
        return reached;
    };
    EXPECT_FALSE(press(x, y)) << "the ad takes the press";
    EXPECT_TRUE(n.network->fullScreenShowing()) << "too early to close";
    // With the 2 frames already run this makes 122, just over the 2 s for which the close button
    // is held back.
    n.Frames(120);
    float cx = 0, cy = 0;
    ASSERT_TRUE(n.network->CardCentre(cx, cy));
    press(cx, cy);
    press(cx, cy);
    // The press that closes the ad is itself swallowed, so it does not fall through to the game
    // underneath, although the overlay is gone by the time the call returns.
    EXPECT_TRUE(press(x, y) == false && !n.network->fullScreenShowing());
    // The overlay goes at once, but the closed callback is given a frame to arrive before it is
    // counted.
    n.Frames(1);
    EXPECT_EQ(closed.load(), 1);
    EXPECT_EQ(clicked.load(), 1) << "one click per ad";
    EXPECT_TRUE(press(x, y)) << "with the ad gone the press reaches the game";

    // Rewarded: closing before 5 s forfeits the reward; a later ad earns it at 5 s.
    std::atomic<int> rewards{0}, rclosed{0};
    rewarded->OnAdFullScreenContentClosed([&] { ++rclosed; });
    rewarded->Show([&](Reward) { ++rewards; });
    // 240 frames are 4 s, one second short of the reward.
    n.Frames(4 * 60);
    EXPECT_TRUE(n.network->CloseShowing()) << "a rewarded ad may always be closed";
    n.Frames(2);
    EXPECT_EQ(rewards.load(), 0);
    EXPECT_EQ(rclosed.load(), 1);

    std::shared_ptr<RewardedAd> second;
    RewardedAd::Load("sim-app-pub-0000000000000000/1000000003", AdRequest{},
                     [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { second = ad; });
    n.Frames(100);
    ASSERT_TRUE(second);
    // Counts a reward only if its amount is positive.
    second->Show([&](Reward r) { rewards += r.amount > 0; });
    n.Frames(2);
    // 2 + 298 = 300 frames since Show, nominally 5 s, and the reward is not in yet. The 3 frames
    // after the check bring it, which pins the moment to within a few frames.
    n.Frames(5 * 60 - 2);
    EXPECT_EQ(rewards.load(), 0);
    n.Frames(3);
    EXPECT_EQ(rewards.load(), 1);
    EXPECT_TRUE(n.network->fullScreenShowing()) << "the player still closes it";
}

TEST(AdNetwork, UnitIdentifiersFollowTheNetworkFormat) {
    // The accepted form is the prefix, 16 digits, a slash and 10 digits. The rejected ones are, in
    // order: empty, no slash part, 15 digits before the slash, a letter after it, and a wrong
    // prefix.
    EXPECT_TRUE(AdNetwork::IsValidUnitId("sim-app-pub-0123456789012345/0123456789"));
    for (const char* bad :
         {"", "sim-app-pub-0123456789012345", "sim-app-pub-012345678901234/0123456789",
          "sim-app-pub-0123456789012345/012345678x", "xim-app-pub-0123456789012345/0123456789"})
        EXPECT_FALSE(AdNetwork::IsValidUnitId(bad)) << bad;
}

}  // namespace

namespace {

struct Owner final : platform::VoiceOwner {
    platform::VoiceParams CurrentParams() const override { return {}; }
};

// Ducking scales what reaches the output and leaves the voice's own samples (which the beat
// detector reads) as they were.
TEST(AdDucking, OutputGainScalesTheMixNotTheVoiceRing) {
    platform::Mixer mixer(48000);
    // Interleaved stereo: 48000 x 2 values make one second, far more than the two blocks of 256
    // frames mixed below.
    auto clip = platform::AudioClip::FromSamples("half", std::vector<float>(48000 * 2, 0.5f), 2, 48000);
    ASSERT_TRUE(clip);
    Owner owner;
    int voice = mixer.AcquireVoice(&owner);
    mixer.SyncParams();
    ASSERT_TRUE(mixer.Play(voice, clip));
    std::vector<float> out(2 * 256);
    mixer.SetOutputGain(0.2f);
    mixer.Mix(out.data(), 256);
    // Index 300 is the first channel of frame 150, well inside the block: 0.5 x 0.2 = 0.1.
    EXPECT_NEAR(out[300], 0.1f, 1e-4);
    float ring = 0;
    mixer.ReadOutput(voice, 0, &ring, 1);
    // Read after the ducked mix, yet still 0.5 and not 0.1: the gain is applied after the voice's
    // own samples are kept.
    EXPECT_NEAR(ring, 0.5f, 1e-4);
    mixer.SetOutputGain(1);
    mixer.Mix(out.data(), 256);
    EXPECT_NEAR(out[300], 0.5f, 1e-4);
}

}  // namespace

namespace {

// One full-screen ad at a time; presses meant for what was there before the ad land nowhere.
TEST(AdNetwork, OneFullScreenAdAtATimeAndNoPressMeantForTheGame) {
    Net n;
    n.Frames(1);
    LoadResult inter;
    LoadInterstitial(n, inter);
    std::shared_ptr<RewardedAd> rewarded;
    RewardedAd::Load("sim-app-pub-0000000000000000/1000000003", AdRequest{},
                     [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { rewarded = ad; });
    n.Frames(100);
    ASSERT_TRUE(inter.ad && rewarded);
    std::atomic<int> clicked{0}, rfailed{0};
    std::string rerror;
    std::mutex m;
    inter.ad->OnAdClicked([&] { ++clicked; });
    rewarded->OnAdFullScreenContentFailed([&](AdError e) {
        // The message is a plain string written from a callback, so it needs the lock; the counter
        // beside it is atomic.
        std::lock_guard lock(m);
        rerror = e.message;
        ++rfailed;
    });

    // The finger is down when the ad opens, and stays down (an input service says so each frame).
    auto heldFrames = [&](int k) {
        for (int i = 0; i < k; ++i) {
            n.host.pointer().held = true;
            n.host.RunFrame();
        }
    };
    // Held is set before Show, so the ad opens under a finger that is already down.
    n.host.pointer().held = true;
    inter.ad->Show();
    heldFrames(2);
    ASSERT_TRUE(n.network->fullScreenShowing());
    // The interstitial is still up, so this show must fail through the callback and leave the
    // first ad in place.
    rewarded->Show([](Reward) {});
    heldFrames(2);
    EXPECT_EQ(rfailed.load(), 1) << "a second full-screen ad never shows over the first";
    {
        std::lock_guard lock(m);
        EXPECT_EQ(rerror, "Another full-screen ad is already showing.");
    }
    EXPECT_EQ(n.network->showingKind(), AdKind::Interstitial);

    float cx = 0, cy = 0;
    ASSERT_TRUE(n.network->CardCentre(cx, cy));
    auto press = [&](bool held) {
        n.host.pointer().position = {cx, cy};
        n.host.pointer().pressed = true;
        n.host.pointer().held = held;
        n.network->FrameBegin(n.host);
        n.host.pointer().pressed = false;
    };
    // Another second of holding does not unlock the overlay; it waits for the finger to lift.
    heldFrames(60);
    n.host.pointer().held = true;
    EXPECT_EQ(n.network->takesPresses(), false) << "the press began before the ad opened";
    press(true);
    n.host.pointer().held = false;
    // The network needs a frame with the pointer up to notice the release; from then on presses
    // count.
    n.Frames(1);
    EXPECT_TRUE(n.network->takesPresses());
    press(false);
    n.Frames(1);
    EXPECT_EQ(clicked.load(), 1);

    // Within kPressGuard of opening no door opens, not even a rewarded ad's close.
    n.Frames(80);
    // About 146 frames have passed since the interstitial opened, more than the 2 s before it may
    // be closed.
    ASSERT_TRUE(n.network->CloseShowing());
    n.Frames(2);
    std::shared_ptr<RewardedAd> second;
    RewardedAd::Load("sim-app-pub-0000000000000000/1000000003", AdRequest{},
                     [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { second = ad; });
    n.Frames(100);
    ASSERT_TRUE(second);
    second->Show([](Reward) {});
    n.Frames(2);
    ASSERT_TRUE(n.network->fullScreenShowing());
    // The pointer is up this time, so it is the time since opening, not a held finger, that blocks
    // the press.
    EXPECT_FALSE(n.network->takesPresses());
    EXPECT_FALSE(n.network->CloseShowing());
    EXPECT_FALSE(n.network->ClickShowing());
    // kPressGuard is in seconds, hence the 60; the extra frame makes up for the fraction that the
    // cast cuts off.
    n.Frames(static_cast<int>(AdNetwork::kPressGuard * 60) + 1);
    EXPECT_TRUE(n.network->CloseShowing());
}

}  // namespace
