/*
 * Presses the GUI manager's buttons and calls its screen methods inside the running game scene,
 * then compares flags, screens, sounds, opened links and run state with the expected result. The
 * button checks form a table: each row has an identifier, a preparation and a check, and one test
 * runs every row on its own fixture with a snapshot taken between preparation and press. The show
 * flags are static, so they outlive a scene reload, and one test builds on that. The remaining
 * tests step frames, 60 to the second, to follow the score reveal, the countdown and the unlock
 * notice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/frontend/CanvasPosTransition.h"
#include "game/frontend/ContinueBar.h"
#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "game/level/BlockChunk.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "tests/game/frontend/GuiFixture.h"

namespace {

using game::BlockChunk;
using game::GuiManager;
using State = game::SoundManager::SoundState;
using testing_support::GuiFixture;

// What a press that does nothing must leave as it was.
struct Snapshot {
    std::vector<bool> flags;
    float timeScale;
    State sound;
    bool muted, loadPending;
    // A count is enough here, because the fixture only ever appends to its list of opened links.
    size_t opened;
    std::string state;
    int lives;
    // A member added to the struct is compared without further work, but Snap's brace list must
    // fill it too, in declaration order. Otherwise both sides hold the same default and a change
    // goes unseen.
    bool operator==(const Snapshot&) const = default;
};

Snapshot Snap(GuiFixture& f) {
    return {{GuiManager::isPortadaShow, GuiManager::isGameOverShow, GuiManager::isPauseShow,
             GuiManager::isPreloadShow, GuiManager::isInfoShow, GuiManager::isContinueShow,
             GuiManager::mouseOnSound},
            f.host.time().timeScale,
            f.sound().soundState,
            f.sound().isMusicMute(),
            f.host.scene().isLoadPending(),
            f.opened.size(),
            f.gm().state(),
            f.gm().lives};
}

// The true argument takes in inactive objects. It is needed because the close row reads the bar
// after the continue screen has been hidden.
game::ContinueBar& Bar(GuiFixture& f) {
    return *f.gui().continueGUI->GetComponentInChildren<game::ContinueBar>(true);
}

// The six addresses all differ, so a button that reads the wrong field opens a string its row does
// not expect.
void SetLinks(GuiFixture& f) {
    GuiManager& g = f.gui();
    g.facebookUrl = "https://social.example/ticles";
    g.twitterUrl = "https://birds.example/ticles";
    g.appstoreUrl = "https://apple.example/ticles";
    g.googleplayUrl = "https://play.example/ticles";
    g.quillnetbUrl = "https://studio.example/";
    g.termsUrl = "https://studio.example/terms";
}

// Goes from the title to a live run. The play button reloads the scene, which replaces the GUI
// manager, so a reference taken before this call is stale and fields set on the old manager are
// gone. Callers therefore fetch f.gui() again afterwards, and the click sound is set again here
// before the touch.
void StartRun(GuiFixture& f) {
    f.Click("btnPortadaPlay");
    f.Frames(1);
    f.Configure();
    f.Touch();
}

// A press outside a frame reloads at once; inside one, at its end.
bool Reloaded(GuiFixture& f) {
    // A load that is still waiting for the end of the frame counts as well.
    if (f.host.scene().isLoadPending()) return true;
    int loads = 0;
    for (auto& e : f.host.trace().events())
        if (e["event"] == "scene_loaded") ++loads;
    // The fixture's own load is the first such event, so one alone is no reload.
    return loads > 1;
}

// One row of the button table. The preparation runs before the snapshot is taken, so whatever it
// changes belongs to the state the check compares against.
struct ButtonCase {
    const char* label;
    std::optional<std::string> id;  // empty: a null identifier
    std::function<void(GuiFixture&)> prepare;
    // Receives the state from just before the press.
    std::function<void(GuiFixture&, const Snapshot&)> check;
};

// Compares the snapshot as a whole. The click sound and the button event in the trace are not part
// of it, so a press without effect may still produce both.
auto Unchanged = [](GuiFixture& f, const Snapshot& before) { EXPECT_EQ(Snap(f), before); };
auto Nothing = [](GuiFixture&) {};

// The address is captured by value because the returned check outlives the argument. Comparing the
// whole list also demands that exactly one link was opened.
auto Opens(const std::string& url) {
    return [url](GuiFixture& f, const Snapshot&) { EXPECT_EQ(f.opened, std::vector<std::string>{url}); };
}

std::vector<ButtonCase> ButtonTable() {
    std::vector<ButtonCase> t = {
        {"play", "btnPortadaPlay", [](GuiFixture&) { BlockChunk::T_FIRST_TIME = 0; },
         [](GuiFixture& f, const Snapshot&) {
             // The preparation set this static to 0, so the 1 comes from the press and not from an
             // earlier row.
             EXPECT_EQ(BlockChunk::T_FIRST_TIME, 1);
             EXPECT_TRUE(Reloaded(f));
         }},
        {"title sound", "btnPortadaSound", Nothing,
         [](GuiFixture& f, const Snapshot&) {
             // The title's button was pressed but the HUD button's image is checked: the two must
             // share one sound state.
             EXPECT_EQ(f.sound().soundState, State::Silence);
             EXPECT_EQ(f.gui().btnHudSound->GetComponent<platform::UiImage>()->overrideSprite,
                       f.gui().soundOff);
         }},
        {"hud sound, effects only", "btnHudSound",
         [](GuiFixture& f) { f.sound().soundState = State::EffectsOnly; },
         [](GuiFixture& f, const Snapshot&) {
             // The preparation wrote the field directly and no frame has run since, so it is the
             // press that must bring the image in line with the state.
             EXPECT_EQ(f.sound().soundState, State::EffectsOnly);
             EXPECT_EQ(f.gui().btnHudSound->GetComponent<platform::UiImage>()->overrideSprite,
                       f.gui().effectsOnly);
         }},
        {"sound back to full", "btnHudSound", [](GuiFixture& f) { f.gui().OnButtonClick("btnHudSound"); },
         [](GuiFixture& f, const Snapshot&) {
             // The preparation pressed once and the table pressed again, so this is the state
             // after two presses. Full sound has no sprite of its own: the override is cleared.
             EXPECT_EQ(f.sound().soundState, State::Full);
             EXPECT_EQ(f.gui().btnHudSound->GetComponent<platform::UiImage>()->overrideSprite, nullptr);
         }},
        {"rate", "btnPortadaRate", [](GuiFixture& f) { f.gui().package = "com.example.ticles"; },
         Opens("market://details?id=com.example.ticles")},
        {"rate without a package", "btn-go-rate", Nothing,
         [](GuiFixture& f, const Snapshot&) { EXPECT_TRUE(f.opened.empty()); }},
        {"info", "btn-portada-info", Nothing,
         [](GuiFixture& f, const Snapshot&) {
             EXPECT_TRUE(GuiManager::isInfoShow);
             EXPECT_TRUE(f.Shown(f.gui().infoGUI));
         }},
        {"info close", "btn-info-close", [](GuiFixture& f) { f.gui().ShowInfo(true); },
         [](GuiFixture& f, const Snapshot&) {
             // The flag falls with the press, while the screen object stays active until its fade
             // is over. Code that asks whether the screen is up has to choose which of the two it
             // means.
             EXPECT_FALSE(GuiManager::isInfoShow);
             EXPECT_TRUE(f.Shown(f.gui().infoGUI));  // fading out
             f.Frames(20);
             EXPECT_FALSE(f.Shown(f.gui().infoGUI));
         }},
        {"login", "btn-portada-login-fb", Nothing, Unchanged},
        {"rank", "btn-go-rank", Nothing, Unchanged},
        {"unknown", "btn-nowhere", Nothing, Unchanged},
        {"other case", "BTNPORTADAPLAY", Nothing, Unchanged},
        {"trailing space", "btnPortadaPlay ", Nothing, Unchanged},
        {"empty", "", Nothing, Unchanged},
        {"null", std::nullopt, Nothing, Unchanged},
        {"pause", "btnHudPause", StartRun,
         [](GuiFixture& f, const Snapshot&) {
             EXPECT_TRUE(GuiManager::isPauseShow);
             EXPECT_EQ(f.host.time().timeScale, 0);
             EXPECT_TRUE(f.Shown(f.gui().pauseGUI));
             // The run was live before the press, so a pause has to make running() false without
             // ending the run.
             EXPECT_FALSE(f.gm().running());
         }},
        {"resume", "btnPauseResume",
         [](GuiFixture& f) {
             StartRun(f);
             f.gui().ShowPause(true);
             // Set by hand, so that the check can see the resume clear it.
             GuiManager::mouseOnSound = true;
         },
         [](GuiFixture& f, const Snapshot&) {
             // Both flags and the time scale change within the press itself. Only the screen needs
             // frames to disappear, so it is checked 20 frames later.
             EXPECT_FALSE(GuiManager::isPauseShow);
             EXPECT_FALSE(GuiManager::mouseOnSound);
             EXPECT_EQ(f.host.time().timeScale, 1);
             f.Frames(20);
             EXPECT_FALSE(f.Shown(f.gui().pauseGUI));
             EXPECT_TRUE(f.gm().running());
         }},
        {"replay", "btnPauseReplay",
         [](GuiFixture& f) {
             StartRun(f);
             f.gui().ShowPause(true);
             // Values that differ from those of a new run, so that the check can see the reset to
             // level 2 and count 0.
             BlockChunk::LEVEL = 5;
             BlockChunk::COUNT = 7;
         },
         [](GuiFixture& f, const Snapshot&) {
             EXPECT_FALSE(GuiManager::isPauseShow);
             // The pause had set the scale to 0. Left there, game time would stand still in the
             // new run.
             EXPECT_EQ(f.host.time().timeScale, 1);
             EXPECT_EQ(BlockChunk::LEVEL, 2);
             EXPECT_EQ(BlockChunk::COUNT, 0);
             EXPECT_TRUE(Reloaded(f));
         }},
        {"retry, no interstitial ready", "btn-go-retry",
         [](GuiFixture& f) {
             // Ending a run and declining its offer leads to the game-over state, where the flag
             // the check expects to fall is set.
             f.ToOffer(0);
             f.Click("btn-continue-close");
             BlockChunk::LEVEL = 5;
         },
         [](GuiFixture& f, const Snapshot&) {
             EXPECT_FALSE(GuiManager::isGameOverShow);
             EXPECT_EQ(BlockChunk::LEVEL, 2);
             EXPECT_TRUE(Reloaded(f));
         }},
        {"skins", "btn-go-skins", Nothing,
         [](GuiFixture& f, const Snapshot&) {
             EXPECT_EQ(f.gui().skinsGUI->GetComponent<platform::Animator>()->state(), "shown");
             EXPECT_TRUE(f.Shown(f.gui().skinsGUI));
         }},
        {"songs", "btn-go-songs", Nothing,
         [](GuiFixture& f, const Snapshot&) {
             EXPECT_EQ(f.gui().songsGUI->GetComponent<platform::Animator>()->state(), "shown");
             EXPECT_TRUE(f.Shown(f.gui().songsGUI));
         }},
        {"skins close", "btn-panel-skins-close", [](GuiFixture& f) { f.gui().OnButtonClick("btn-go-skins"); },
         [](GuiFixture& f, const Snapshot&) {
             // The animator's state switches with the press, but the object is given 30 frames to
             // slide away before it must be inactive.
             EXPECT_EQ(f.gui().skinsGUI->GetComponent<platform::Animator>()->state(), "hidden");
             EXPECT_EQ(f.gui().gameoverHeroIcon->sprite,
                       game::SkinsManager::instance()->GetSelectedSkin()->game_skin);
             f.Frames(30);
             EXPECT_FALSE(f.Shown(f.gui().skinsGUI));
         }},
        {"songs close", "btn-panel-songs-close", [](GuiFixture& f) { f.gui().OnButtonClick("btn-go-songs"); },
         [](GuiFixture& f, const Snapshot&) {
             EXPECT_EQ(f.gui().songsGUI->GetComponent<platform::Animator>()->state(), "hidden");
             f.Frames(30);
             EXPECT_FALSE(f.Shown(f.gui().songsGUI));
         }},
        {"music mute", "btn-panel-songs-mute", Nothing,
         [](GuiFixture& f, const Snapshot&) {
             EXPECT_TRUE(f.sound().isMusicMute());
             EXPECT_TRUE(f.gui().btnSongsMuteCheck->activeSelf());
             // The second press happens inside the check, so the row covers muting and unmuting,
             // with the tick following both ways.
             f.gui().OnButtonClick("btn-panel-songs-mute");
             EXPECT_FALSE(f.sound().isMusicMute());
             EXPECT_FALSE(f.gui().btnSongsMuteCheck->activeSelf());
         }},
        {"continue, no rewarded ad ready", "btn-continue",
         [](GuiFixture& f) {
             // The offer is declined first, so the press is made from the game-over state and the
             // snapshot holds that state.
             f.ToOffer(0);
             f.Click("btn-continue-close");
         },
         [](GuiFixture& f, const Snapshot& before) {
             EXPECT_EQ(Snap(f), before);
             ASSERT_TRUE(f.gui().txtGoNoAd);
             EXPECT_EQ(f.gui().txtGoNoAd->text, "no advert right now") << "the press is answered";
             f.gui().ShowGameOver(true);
             EXPECT_EQ(f.gui().txtGoNoAd->text, "") << "a new game-over screen starts without it";
         }},
        {"watch, no rewarded ad ready", "btn-continue-watch", [](GuiFixture& f) { f.ToOffer(0); },
         [](GuiFixture& f, const Snapshot& before) {
             EXPECT_TRUE(Bar(f).counting) << "nothing to watch: the countdown goes on";
             EXPECT_EQ(f.gui().txtContinueNoAd->text, "no advert right now");
             EXPECT_EQ(Snap(f), before);  // the offer stays open
             EXPECT_TRUE(f.Shown(f.gui().continueGUI));
         }},
        {"spend", "btn-continue-spend", [](GuiFixture& f) { f.ToOffer(3); },
         [](GuiFixture& f, const Snapshot&) {
             EXPECT_FALSE(Bar(f).counting);
             // One life pays for the continue, 3 becoming 2. The run returns to Waiting, so it
             // takes another touch to make it live.
             EXPECT_EQ(f.gm().lives, 2);
             EXPECT_EQ(f.gm().state(), "Waiting");
             EXPECT_FALSE(GuiManager::isContinueShow);
         }},
        {"close", "btn-continue-close", [](GuiFixture& f) { f.ToOffer(3); },
         [](GuiFixture& f, const Snapshot&) {
             EXPECT_FALSE(Bar(f).counting);
             // Declining costs nothing, so all 3 lives remain.
             EXPECT_EQ(f.gm().lives, 3);
             EXPECT_EQ(f.gm().state(), "Over");
             EXPECT_FALSE(f.Shown(f.gui().continueGUI));
             EXPECT_TRUE(GuiManager::isGameOverShow);
         }},
    };
    // Four of the addresses are reached from two buttons each, which must agree; the last two have
    // one button each.
    const std::pair<const char*, const char*> links[] = {
        {"btn-portada-fb", "https://social.example/ticles"},
        {"btn-go-fb", "https://social.example/ticles"},
        {"btn-portada-tw", "https://birds.example/ticles"},
        {"btn-go-tw", "https://birds.example/ticles"},
        {"btn-portada-ios", "https://apple.example/ticles"},
        {"btn-go-ios", "https://apple.example/ticles"},
        {"btn-portada-android", "https://play.example/ticles"},
        {"btn-go-android", "https://play.example/ticles"},
        {"btn-quillnet-link", "https://studio.example/"},
        {"btn-quillnet-terms", "https://studio.example/terms"},
    };
    // The identifier doubles as the row's label. Both point to string literals, so they stay valid
    // after the array is gone.
    for (const auto& [id, url] : links) t.push_back({id, id, SetLinks, Opens(url)});
    return t;
}

TEST(GuiManager, EveryButtonDoesItsOneThingAndThenClicks) {
    for (const ButtonCase& c : ButtonTable()) {
        SCOPED_TRACE(c.label);
        GuiFixture f;
        c.prepare(f);
        Snapshot before = Snap(f);
        // A preparation may have pressed buttons itself. Its clicks are stopped here, just before
        // the press, or they would be counted with the one expected below.
        f.QuietEffects();
        // Index of the first event the press will add. The button event has to stand there, ahead
        // of anything the button's effect traces.
        size_t traced = f.host.trace().events().size();
        // A default string_view has a null data pointer, while the view of an empty string does
        // not. That lets the manager tell the two rows apart: the trace shows null for one and an
        // empty string for the other.
        f.gui().OnButtonClick(c.id ? std::string_view(*c.id) : std::string_view());
        EXPECT_EQ(f.ClicksPlaying(), 1);  // after the effect, also for a run that restarts
        const auto& events = f.host.trace().events();
        ASSERT_GT(events.size(), traced);
        EXPECT_EQ(events[traced]["event"], "button");
        EXPECT_EQ(events[traced]["id"], c.id ? nlohmann::json(*c.id) : nlohmann::json());
        // The check comes last because some checks press again or step frames, which would add
        // clicks and events to those counted above.
        c.check(f, before);
    }
}

TEST(GuiManager, HudRuleAndTheFlagsRestoredAfterAReload) {
    GuiFixture f;
    GuiManager& g = f.gui();
    EXPECT_TRUE(GuiManager::isPortadaShow);
    EXPECT_FALSE(f.Shown(g.gameHUD));
    // The HUD is up only while all three flags are clear. The first case clears them all and each
    // of the others sets a single one.
    struct Rule {
        bool preload, portada, gameOver, hud;
    };
    for (Rule r : {Rule{false, false, false, true}, Rule{true, false, false, false},
                   Rule{false, true, false, false}, Rule{false, false, true, false}}) {
        // Written before the two calls, because a plain assignment shows or hides nothing. The
        // calls work out the HUD anew and must already find this value.
        GuiManager::isGameOverShow = r.gameOver;
        g.ShowPreload(r.preload);
        g.ShowPortada(r.portada);
        EXPECT_EQ(f.Shown(g.gameHUD), r.hud) << r.preload << r.portada << r.gameOver;
    }

    // A reload while the pause and information flags are set: the new manager shows both
    // before its first frame, and the HUD is up because the title flag is clear (the game-over
    // flag does not count here, unlike in the HUD rule).
    GuiManager::isGameOverShow = true;
    g.ShowPortada(false);
    g.ShowPause(true);
    g.ShowInfo(true);
    f.Click("btnPortadaPlay");
    f.Frames(1);
    // The reload made a new manager, so g refers to the old one and must not be used from here on.
    GuiManager& fresh = f.gui();
    EXPECT_TRUE(fresh.isReady);
    EXPECT_TRUE(f.Shown(fresh.pauseGUI));
    EXPECT_TRUE(f.Shown(fresh.infoGUI));
    EXPECT_TRUE(f.Shown(fresh.gameOverGUI));
    EXPECT_TRUE(f.Shown(fresh.gameHUD));
    EXPECT_FALSE(f.Shown(fresh.portadaGUI));
    EXPECT_FALSE(f.Shown(fresh.continueGUI));
    EXPECT_EQ(fresh.VisibleScreens(),
              (std::vector<std::string>{"GUIGameOver", "HUDCanvas", "GUIPause", "GUIInfo"}));
}

TEST(GuiManager, GameOverShowsTheBestAtOnceOrTheNewBestAfterTheReveal) {
    struct Case {
        int storedBest, score;
        std::string bestAtOnce, bestAfter;
    };
    // A score of 5 does not beat 12, so the best stands there at once. A score of 30 does, so the
    // line stays empty until the reveal has ended.
    for (const Case& c : {Case{12, 5, "BEST: 12", "BEST: 12"}, Case{12, 30, "", "NEW BEST!"}}) {
        GuiFixture f;
        f.host.prefs().SetInt("best", c.storedBest);
        f.gm().best = c.storedBest;
        auto newBest = GuiFixture::Clip("test-new-best");
        f.gui().soundNewBest = newBest;
        StartRun(f);
        // Set a second time because the reload in StartRun replaced the manager that got it first.
        f.gui().soundNewBest = newBest;
        f.gm().score = c.score;
        f.gm().EndGame();
        f.Frames(61);
        f.Click("btn-continue-close");
        auto newBestPlaying = [&] {
            for (auto& s : f.sound().efxSource)
                if (s->isPlaying() && s->clip() == newBest) return true;
            return false;
        };
        EXPECT_EQ(f.gui().txtBest->text, c.bestAtOnce);
        EXPECT_FALSE(newBestPlaying());
        f.Frames(20);  // the score is revealing
        EXPECT_EQ(f.gui().txtBest->text, c.bestAtOnce);
        // While the score is revealing its digits may still be wrong, but the length is already
        // final: two characters for 30, one for 5.
        EXPECT_EQ(f.gui().txtScore->text.size(), std::to_string(c.score).size());
        // That makes 32 frames since the screen appeared, by which time the reveal must be over.
        f.Frames(12);
        EXPECT_EQ(f.gui().txtScore->text, std::to_string(c.score));
        EXPECT_EQ(f.gui().txtBest->text, c.bestAfter);
        EXPECT_EQ(newBestPlaying(), c.bestAfter == "NEW BEST!");
        EXPECT_FALSE(f.Shown(f.gui().gameHUD));
        f.gui().ShowGameOver(false);  // only the flag: the screen stays until the reload
        EXPECT_TRUE(f.Shown(f.gui().gameOverGUI));
        EXPECT_EQ(f.host.time().timeScale, 1);
    }
}

TEST(GuiManager, ContinueOfferShowsSpendOrWatchByLives) {
    struct Case {
        int lives;
        const char* text;
        bool spend, watch;
    };
    // This scene has no rewarded ads, so no life means no way to pay (the ads tests show the
    // watch button when a rewarded ad is on offer).
    for (Case c : {Case{0, "0", false, false}, Case{3, "3", true, false}}) {
        GuiFixture f;
        f.ToOffer(c.lives);
        ASSERT_EQ(f.gm().state(), "Offer");
        EXPECT_TRUE(f.Shown(f.gui().continueGUI));
        EXPECT_EQ(f.gui().txtContinueLives->text, c.text);
        EXPECT_EQ(f.Shown(f.gui().btnContinueSpend), c.spend);
        EXPECT_EQ(f.Shown(f.gui().btnContinueWatch), c.watch);
    }
}

TEST(GuiManager, CountdownDeclinesTheOfferAfterFiveSecondsUnlessAButtonStopsIt) {
    GuiFixture f;
    f.ToOffer(0);
    game::ContinueBar& bar = Bar(f);
    EXPECT_TRUE(bar.counting);
    f.Frames(150);
    auto* rect = bar.rect.get();
    // The bar moves left by its own width in five seconds, and 150 frames are 2.5 of them. A bar
    // 400 wide would stand at -200, give or take 8.
    EXPECT_NEAR(rect->anchoredPosition.x, -rect->sizeDelta.x * 0.5f,
                rect->sizeDelta.x * 0.02f);  // half way, visibly
    EXPECT_EQ(f.gm().state(), "Offer");
    // 302 frames in all, just past the 300 that make five seconds.
    f.Frames(152);
    EXPECT_EQ(f.gm().state(), "Over");
    EXPECT_FALSE(bar.counting);
    EXPECT_FALSE(f.Shown(f.gui().continueGUI));
    // The countdown declines through the same button path as a player, so the trace must hold a
    // close press, and only one: the bar may not fire again once it has run out.
    int closes = 0;
    for (auto& e : f.host.trace().events())
        if (e["event"] == "button" && e["id"] == "btn-continue-close") ++closes;
    EXPECT_EQ(closes, 1);

    GuiFixture g;
    g.ToOffer(0);
    g.Frames(60);
    // Spending and closing stop the bar. This press does not when no ad is ready, so the countdown
    // goes on.
    g.Click("btn-continue-watch");
    g.Frames(400);
    EXPECT_EQ(g.gm().state(), "Over") << "no ad to watch: the offer ran out as if untouched";
}

TEST(GuiManager, TwoUnlockNoticesThreeSecondsApartShareTheFirstHide) {
    GuiFixture f;
    StartRun(f);
    GuiManager& g = f.gui();
    // The panel is reached through its title's parent, and the name check below guards against a
    // changed layout.
    platform::GameObject* panel = &g.panelUnlockedTitle->gameObject().transform().parent()->gameObject();
    ASSERT_EQ(panel->name(), "panel-unlocked");
    auto* slide = g.unlockedHUD->GetComponent<game::CanvasPosTransition>();
    EXPECT_FALSE(panel->activeSelf());
    game::SongDTO song;
    song.title = "Night Drive";
    g.UnlockSong(1, song);
    EXPECT_EQ(g.panelUnlockedTitle->text, "Night Drive");
    EXPECT_EQ(g.panelUnlockedIcon->sprite, g.song_icon);
    f.Frames(30);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->GetComponent<platform::UiRect>()->anchoredPosition, slide->pos_show);
    // The first notice came at frame 0 and its hide is due at frame 240. The second comes at frame
    // 180, so the shared panel leaves after only about one second of it.
    f.Frames(150);  // 3 s after the first
    g.UnlockSkin(2, game::SkinsManager::instance()->skins.at(2));
    // A song notice carries the song's own title, a skin notice this fixed text.
    EXPECT_EQ(g.panelUnlockedTitle->text, "New Hero!");
    EXPECT_EQ(g.panelUnlockedIcon->sprite, g.skin_icon);
    // Frame 242: the slide out has begun but the panel stays active until it ends, which the check
    // 20 frames later confirms.
    f.Frames(62);  // 4 s after the first: its hide slides the second notice out early
    EXPECT_TRUE(panel->activeSelf());
    f.Frames(20);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->GetComponent<platform::UiRect>()->anchoredPosition, slide->pos_hide);
    // The second hide is due at frame 180 + 240 = 420 and these frames run to 462. It must neither
    // bring the panel back nor fail on it.
    f.Frames(200);  // the second hide runs on the hidden panel
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(g.VisibleScreens(), std::vector<std::string>{"HUDCanvas"});
}

TEST(GuiManager, PointerOverTheSoundButtonUntilItLeavesOrThePauseCloses) {
    GuiFixture f;
    GuiManager& g = f.gui();
    // No name, another button and the right name in the wrong case: the match is exact.
    for (std::string_view other :
         {std::string_view(), std::string_view("btnHudPause"), std::string_view("btnhudsound")}) {
        g.OnButtonEnter(other);
        EXPECT_FALSE(GuiManager::mouseOnSound);
    }
    g.OnButtonEnter("btnHudSound");
    // Leaving some other button, or one without a name, must not clear the flag.
    g.OnButtonExit("btnHudPause");
    g.OnButtonExit(std::string_view());
    EXPECT_TRUE(GuiManager::mouseOnSound);
    g.OnButtonExit("btnHudSound");
    EXPECT_FALSE(GuiManager::mouseOnSound);
    g.OnButtonEnter("btnHudSound");
    g.ShowPause(true);
    EXPECT_TRUE(GuiManager::mouseOnSound);
    // Closing the pause clears the flag although no exit was reported for the button; opening it
    // leaves the flag alone.
    g.ShowPause(false);
    EXPECT_FALSE(GuiManager::mouseOnSound);
}

TEST(GuiManager, EmptyLinksHideTheirButtonsAndTheHintShowsUntilTheFirstTouch) {
    GuiFixture f;
    for (const char* id :
         {"btn-portada-fb", "btn-portada-tw", "btn-portada-ios", "btn-portada-android", "btnPortadaRate",
          "btn-quillnet-link", "btn-quillnet-terms", "btn-go-rate", "btn-go-fb"}) {
        platform::GameObject* b = nullptr;
        // The search takes in inactive objects, so a button that does not exist can be told from
        // one that is merely hidden.
        for (auto* screen : {f.gui().portadaGUI.get(), f.gui().infoGUI.get(), f.gui().gameOverGUI.get()})
            for (auto* t : screen->GetComponentsInChildren<platform::UiRect>(true))
                if (t->gameObject().name() == id) b = &t->gameObject();
        ASSERT_NE(b, nullptr) << id;
        // This asks for the button's own switch. The information and game-over screens are down at
        // this point, so activeInHierarchy would be false for every button on them.
        EXPECT_FALSE(b->activeSelf()) << id;
    }
    EXPECT_TRUE(f.Object("btnPortadaSound"));
    EXPECT_TRUE(f.Object("btn-portada-info"));

    // Looks the manager up on every call, because the play and retry presses below replace it.
    auto hint = [&] { return f.gui().hudHint->activeInHierarchy(); };
    EXPECT_FALSE(hint());  // the title is up
    f.Click("btnPortadaPlay");
    f.Frames(2);
    EXPECT_TRUE(hint());
    f.Touch();
    EXPECT_FALSE(hint());
    // Ends the first run, declines the offer and retries, which leads back to Waiting, the state
    // in which the hint showed before.
    f.gm().EndGame();
    f.Frames(61);
    f.Click("btn-continue-close");
    f.Click("btn-go-retry");
    f.Frames(2);
    EXPECT_EQ(f.gm().state(), "Waiting");
    EXPECT_FALSE(hint());  // only the first run of the process
}

}  // namespace
