// Adverts as a new player meets them: keys and pads under a full-screen ad, the idle clock
// and every kind of input, the app-open ad and a quick PLAY, the house ads' creatives, and a
// continue offer with nothing to watch.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "game/ads/AdsDataSO.h"
#include "game/frontend/ContinueBar.h"
#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Keys.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "scene/AdsObjects.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using platform::PadButton;
using testing_support::AdsFixture;
namespace Key = platform::Key;

// With TICLES_SHOTS_DIR set, keeps a picture of the frame to look at.
void Keep(AdsFixture& f, const std::string& name) {
    const char* dir = std::getenv("TICLES_SHOTS_DIR");
    auto* renderer = f.host.GetService<platform::Renderer>();
    if (!dir || !*dir || !renderer) return;
    renderer->DrawScene(f.host.scene());
    renderer->ReadPixels().SavePng(std::string(dir) + "/" + name + ".png");
}

// The rewarded ad of the game-over screen is up.
void ToRewardedOnGameOver(AdsFixture& f) {
    f.CloseAppOpen();
    f.ToOffer(0);
    f.Click("btn-continue-close");
    f.Frames(30);
    ASSERT_EQ(f.gm().state(), "Over");
    f.Click("btn-continue");
    ASSERT_TRUE(f.Until([&] { return f.network().fullScreenShowing(); }, 10));
    ASSERT_EQ(f.network().showingKind(), platform::ads::AdKind::Rewarded);
}

// Under a rewarded ad every key and pad button of a menu player goes to the ad: RETRY is not
// pressed, no interstitial opens over it, and Escape closes it once the reward is earned.
TEST(AdsPlayer, KeysAndPadButtonsUnderAFullScreenAdReachOnlyTheAd) {
    AdsFixture f;
    ToRewardedOnGameOver(f);
    int loads = f.host.scene().loadCount();
    f.Frames(60);
    Keep(f, "ad-rewarded");
    long long at = f.frame() + 1;
    for (int key : {Key::Down, Key::Left, Key::Return, Key::Space, Key::M, Key::Up, Key::Return})
        f.input->KeyAt(at++, key);
    for (PadButton b : {PadButton::DpadDown, PadButton::A, PadButton::Start, PadButton::A})
        f.input->PadAt(at++, b);
    f.Frames(static_cast<int>(at - f.frame()) + 5);
    EXPECT_EQ(f.host.scene().loadCount(), loads) << "nothing reached RETRY";
    EXPECT_EQ(f.Count("interstitial:opened"), 0);
    EXPECT_EQ(f.Count("interstitial:busy"), 0);
    EXPECT_EQ(f.network().showingKind(), platform::ads::AdKind::Rewarded);
    f.Until([&] { return f.Count("rewarded:reward_earned") == 1; }, 6 * 60);
    f.input->KeyAt(f.frame() + 1, Key::Escape);
    f.Frames(3);
    EXPECT_FALSE(f.network().fullScreenShowing()) << "Escape closed the ad";
    EXPECT_EQ(f.gm().state(), "Over") << "Escape went to the ad alone";
    f.Frames(40);
    EXPECT_EQ(f.Count("rewarded:continuation"), 1);
    EXPECT_EQ(f.Count("rewarded:requested"), 2) << "the next rewarded ad is loaded";
    EXPECT_EQ(f.gm().state(), "Waiting") << "the continue was paid and the run resumes";
    platform::GameObject* hint = platform::FindObject("hud-hint");
    ASSERT_NE(hint, nullptr) << "the resumed run says it waits for a touch";
    auto* words = hint->GetComponentInChildren<platform::Text>(true);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text, "tap to go on: your ball has a shield");

    // The pad's B closes an interstitial once it may close, not before.
    f.Touch();
    f.gm().EndGame();
    ASSERT_TRUE(f.Until([&] {
        if (f.gm().state() == "Offer") f.Click("btn-continue-close");
        return f.gm().state() == "Over";
    }));
    f.Frames(30);
    f.ads().CanShowInter = true;
    f.Click("btn-go-retry");
    ASSERT_TRUE(f.Until([&] { return f.network().fullScreenShowing(); }, 10));
    f.input->PadAt(f.frame() + 1, PadButton::B);
    f.Frames(30);
    EXPECT_TRUE(f.network().fullScreenShowing()) << "too soon to close";
    Keep(f, "ad-interstitial-closing");
    f.input->PadAt(f.frame() + 2 * 60, PadButton::B);
    f.Frames(2 * 60 + 3);
    EXPECT_FALSE(f.network().fullScreenShowing());
}

// A key, a pad button, a wheel turn or a drag is the player at work: no idle interstitial.
TEST(AdsPlayer, EveryKindOfInputResetsTheIdleClock) {
    struct Case {
        const char* name;
        std::function<void(AdsFixture&, long long)> input;
    };
    const Case cases[] = {
        {"key", [](AdsFixture& f, long long at) { f.input->KeyAt(at, Key::Down); }},
        {"pad", [](AdsFixture& f, long long at) { f.input->PadAt(at, PadButton::DpadDown); }},
        {"wheel", [](AdsFixture& f, long long at) { f.input->WheelAt(at, -1); }},
        {"drag", [](AdsFixture& f, long long) {
             // A finger held down and moving (a list dragged), one press at its start long ago.
             f.host.pointer().held = true;
             f.host.pointer().position.y += 3;
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsFixture f;
        f.CloseAppOpen();
        f.Click("btn-go-songs");  // the song picker, scrolled with that input
        long long end = f.frame() + 60 * 60;
        while (f.frame() < end) {
            long long at = f.frame() + 1;
            if (std::string(c.name) == "drag") {
                c.input(f, at);
                f.Frames(1);
                continue;
            }
            c.input(f, at);
            f.Frames(10 * 60);
        }
        f.host.pointer().held = false;
        EXPECT_EQ(f.Count("interstitial:opened"), 0);
        EXPECT_LT(f.ads().idleTime(), 11);
    }
}

// A run played without a touch after its first (balls rolling along a floor) is not idling:
// no interstitial over the run, its offer or the first moments of the game-over screen. The
// idle clock starts again at the game over, and the idle ad still comes 25 s later.
TEST(AdsPlayer, ARunIsNotIdleTime) {
    AdsFixture f;
    f.CloseAppOpen();
    f.Click("btnPortadaPlay");
    f.Frames(30);
    f.Touch();
    ASSERT_TRUE(
        f.Until([&] { return f.gm().state() == "Over" || f.Count("interstitial:opened") > 0; }, 120 * 60));
    EXPECT_EQ(f.Count("interstitial:opened"), 0);
    EXPECT_EQ(f.gm().state(), "Over");
    EXPECT_LT(f.ads().idleTime(), 0.1f);
    f.Frames(20 * 60);
    EXPECT_EQ(f.Count("interstitial:opened"), 0) << "the game-over screen had 20 s to itself";
    f.Frames(6 * 60);
    EXPECT_EQ(f.Count("interstitial:opened"), 1) << "idle on the game-over screen";
}

// PLAY pressed before the app-open ad has loaded: the ad is held, never shown over the run.
TEST(AdsPlayer, TheAppOpenAdNeverShowsOverARun) {
    {
        AdsFixture f;
        f.Frames(3);
        f.Click("btnPortadaPlay");
        f.Frames(3 * 60);
        EXPECT_EQ(f.Count("app_open:loaded"), 1);
        EXPECT_EQ(f.Count("app_open:held:not on the title"), 1);
        EXPECT_EQ(f.Count("app_open:opened"), 0);
        EXPECT_FALSE(f.network().fullScreenShowing());
        EXPECT_NE(f.adapter().appOpenAd, nullptr) << "kept loaded";
    }

    // On the title it shows as before.
    AdsFixture g;
    ASSERT_TRUE(g.Until([&] { return g.network().fullScreenShowing(); }, 200));
    EXPECT_EQ(g.network().showingKind(), platform::ads::AdKind::AppOpen);
    g.Frames(2 * 60 + 10);
    Keep(g, "ad-app-open-over-title");
}

// The house ads advertise what the player has still to unlock, with its picture.
TEST(AdsPlayer, HouseAdsShowTheLockedSongsAndSkins) {
    AdsFixture f;
    ASSERT_TRUE(f.Until([&] { return f.network().fullScreenShowing(); }, 200));
    std::vector<platform::ads::HouseAd> ads = scene::HouseAds();
    int lockedSongs = 0, lockedSkins = 0;
    for (const auto& s : game::SongsManager::instance()->songs) lockedSongs += !s.unlocked;
    for (const auto& s : game::SkinsManager::instance()->skins) lockedSkins += !s.unlocked;
    int songs = 0, skins = 0;
    for (const auto& a : ads) {
        songs += a.headline.rfind("New song: ", 0) == 0;
        skins += a.headline.rfind("New hero: ", 0) == 0;
        EXPECT_NE(a.art, nullptr) << a.headline;
    }
    EXPECT_EQ(songs, lockedSongs);
    EXPECT_EQ(skins, lockedSkins);
    EXPECT_GT(skins, 0);
    auto* headline = f.host.scene().Find("AdHeadline");
    ASSERT_NE(headline, nullptr);
    std::string shown = headline->GetComponent<platform::Text>()->text;
    bool known = false;
    for (const auto& a : ads) known = known || a.headline == shown;
    EXPECT_TRUE(known) << shown;
}

// WATCH AN AD with nothing loaded says so, and the offer keeps counting down.
TEST(AdsPlayer, NoAdvertToWatchSaysSoAndTheCountdownGoesOn) {
    platform::ads::AdNetworkSettings s;
    s.loadFailRate = 1;
    AdsFixture f(s);
    f.Frames(60);
    f.ToOffer(0);
    ASSERT_EQ(f.gm().state(), "Offer");
    f.Click("btn-continue-watch");
    f.Frames(2);
    auto* line = f.host.scene().Find("txt-continue-noad");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<platform::Text>()->text, "no advert right now");
    EXPECT_EQ(f.Count("rewarded:none_ready"), 1);
    EXPECT_TRUE(f.host.scene().Find("continue-bar")->GetComponent<game::ContinueBar>()->counting);
    f.Frames(6 * 60);
    EXPECT_EQ(f.gm().state(), "Over") << "the countdown ran out and declined the offer";
}

}  // namespace
