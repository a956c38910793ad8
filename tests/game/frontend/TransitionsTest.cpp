/*
 * Runs small screen components through frames of a bare host and reads their state between steps:
 * fades, a sliding panel, a countdown bar, a button's punch and a link opener. The animated cases
 * build objects in Ui, trigger a change by a call, a message or switching an object off and on,
 * then look some frames later. Where a check comes before any frame has run, it covers what
 * enabling does by itself. The frame counts are picked around the lengths of the animations, so a
 * changed length needs changed counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/CanvasPosTransition.h"
#include "game/frontend/CanvasTransition.h"
#include "game/frontend/ContinueBar.h"
#include "game/frontend/PichButton.h"
#include "game/frontend/UiGameObject.h"
#include "game/frontend/UrlNavigator.h"
#include "platform/core/Host.h"
#include "platform/core/Links.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

namespace {

using platform::GameObject;
using platform::Vec2;

// The tweener is in the host before any object is made. Input is left out, so the button test adds
// that service itself.
struct Ui {
    platform::Host host;
    Ui() { host.AddService<platform::Tweener>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    GameObject& Make(const char* name) {
        GameObject& o = host.scene().CreateObject(name);
        o.AddComponent<platform::UiRect>().sizeDelta = {400, 20};
        return o;
    }
};

TEST(CanvasTransition, FadesOnEveryShowingButTheFirstAndHidesAfterItsFadeOut) {
    Ui ui;
    GameObject& screen = ui.Make("screen");
    auto& group = screen.AddComponent<platform::CanvasGroup>();
    screen.AddComponent<game::CanvasTransition>();
    ui.Frames(1);
    EXPECT_EQ(group.alpha, 1);  // the scene starting is not a showing
    screen.SendMessage("Hide");
    ui.host.time().timeScale = 0;  // fades run while the game is paused
    // Nine frames land inside the fade and nineteen in all lie past its end, so the screen must
    // still be active here and hidden after the next ten.
    ui.Frames(9);
    EXPECT_GT(group.alpha, 0);
    EXPECT_LT(group.alpha, 1);
    EXPECT_TRUE(screen.activeSelf());
    ui.Frames(10);
    EXPECT_FALSE(screen.activeSelf());

    // No frame runs before the next check: enabling itself must drop alpha to 0, or the screen
    // would flash at full strength. Time is still stopped, so the fade-in must not depend on the
    // time scale either.
    screen.SetActive(true);
    EXPECT_EQ(group.alpha, 0);
    ui.Frames(19);
    EXPECT_EQ(group.alpha, 1);

    // Shown again during the fade-out: the fade-out still ends by hiding the screen.
    screen.SendMessage("Hide");
    // Five frames leave the fade-out unfinished, as nine did above.
    ui.Frames(5);
    screen.SetActive(false);
    screen.SetActive(true);
    ui.Frames(20);
    EXPECT_FALSE(screen.activeSelf());
}

TEST(CanvasPosTransition, SlidesInWholeUnitsAndHidesAtTheEndOfEveryHide) {
    Ui ui;
    GameObject& root = ui.Make("root");
    GameObject& panel = ui.host.scene().CreateObject("panel", &root.transform());
    auto& rect = panel.AddComponent<platform::UiRect>();
    // The component sits on the root and hides only the panel, so it stays active itself and can
    // answer a later Show.
    root.SetActive(false);  // settings first, as a scene build gives them
    auto& slide = root.AddComponent<game::CanvasPosTransition>();
    slide.pos_show = {-20, -90};
    slide.pos_hide = {421, -90};
    slide.rect.Reset(&rect);
    root.SetActive(true);
    ui.Frames(1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(rect.anchoredPosition, slide.pos_hide);

    slide.Show();
    EXPECT_TRUE(panel.activeSelf());
    // Samples the slide on its way from 421 to -20. Both ends share y = -90, so x alone can show a
    // fraction.
    for (int i = 0; i < 8; ++i) {
        ui.Frames(1);
        EXPECT_EQ(rect.anchoredPosition.x, std::round(rect.anchoredPosition.x));
    }
    ui.Frames(12);
    EXPECT_EQ(rect.anchoredPosition, slide.pos_show);
    slide.Show();  // already shown: moves again, from where it is, and stays put
    ui.Frames(20);
    EXPECT_EQ(rect.anchoredPosition, slide.pos_show);

    slide.Hide();
    ui.Frames(20);
    EXPECT_FALSE(panel.activeSelf());
    // Puts the panel somewhere neither end uses, so the second Hide has to move it for the check
    // to pass.
    rect.anchoredPosition = {0, 0};
    slide.Hide();  // hidden: still moved back and hidden again
    ui.Frames(20);
    EXPECT_EQ(rect.anchoredPosition, slide.pos_hide);
    EXPECT_FALSE(panel.activeSelf());
}

TEST(ContinueBar, CountsOnlyFromTheSecondEnablingAndStopsWhereItIs) {
    Ui ui;
    GameObject& offer = ui.Make("offer");
    GameObject& barObj = ui.host.scene().CreateObject("bar", &offer.transform());
    barObj.AddComponent<platform::UiRect>().sizeDelta = {560, 14};
    auto& bar = barObj.AddComponent<game::ContinueBar>();
    ui.Frames(10);
    EXPECT_TRUE(bar.flagIn);
    EXPECT_FALSE(bar.counting);
    // The empty position is one full bar width to the left, taken from the 560 wide rect.
    EXPECT_EQ(bar.v1, (Vec2{-560, 0}));
    EXPECT_EQ(bar.t, 0);

    // The bar is enabled again through its parent, and counting starts in that call, before a
    // frame runs.
    offer.SetActive(false);
    offer.SetActive(true);
    EXPECT_TRUE(bar.counting);
    ui.Frames(60);  // one of five seconds
    EXPECT_NEAR(bar.t, 0.2f, 0.01f);
    // A fifth of the way to -560 is -112.
    EXPECT_NEAR(bar.rect->anchoredPosition.x, -112, 2);
    bar.StopCount();
    ui.Frames(60);
    EXPECT_NEAR(bar.rect->anchoredPosition.x, -112, 2);

    // Shown again, the bar starts in full view but keeps its progress.
    offer.SetActive(false);
    offer.SetActive(true);
    EXPECT_EQ(bar.rect->anchoredPosition, (Vec2{0, 0}));
    // Progress stands at 0.2, so four of the five seconds remain: 240 frames, with ten to spare.
    ui.Frames(250);
    EXPECT_FALSE(bar.counting);  // ran out
    EXPECT_EQ(bar.rect->anchoredPosition, bar.v1);
}

TEST(PichButton, APressPunchesTheScaleAndItAlwaysComesBack) {
    Ui ui;
    GameObject& b = ui.Make("b");
    auto& button = b.AddComponent<platform::Button>();
    button.id = "b";
    b.AddComponent<game::PichButton>();
    ui.Frames(1);
    auto& input = ui.host.AddService<platform::UiInput>();
    input.Press(button);
    ui.Frames(3);
    float swing = b.transform().localScale().x;
    EXPECT_NE(swing, 1);
    input.Press(button);  // again before the first punch ends: the new punch starts from 1
    ui.Frames(3);
    // The same three frames give the same scale only if the second press began from 1. Starting
    // from the swollen scale would give another value and could leave the button the wrong size.
    EXPECT_FLOAT_EQ(b.transform().localScale().x, swing);
    ui.Frames(20);
    EXPECT_EQ(b.transform().localScale(), (platform::Vec3{1, 1, 1}));
}

TEST(UiGameObject, JumpsToTheCameraAndFadesItsSpritesInOnEveryShowing) {
    Ui ui;
    GameObject& cam = ui.host.scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<platform::Camera>();
    cam.transform().SetPosition({100, 20, -10});
    GameObject& group = ui.host.scene().CreateObject("group");
    auto& a = group.AddComponent<platform::SpriteRenderer>();
    GameObject& child = ui.host.scene().CreateObject("child", &group.transform());
    auto& b = child.AddComponent<platform::SpriteRenderer>();
    // Three different channels show that the fade changes alpha alone and keeps the sprite's own
    // colour.
    b.color = {0.2f, 0.4f, 0.6f, 1};
    group.AddComponent<game::UiGameObject>();
    ui.Frames(20);
    cam.transform().SetPosition({900, -5, -10});
    group.SetActive(false);
    group.SetActive(true);
    // The whole camera position is taken over, z included, at the moment of showing.
    EXPECT_EQ(group.transform().position(), (platform::Vec3{900, -5, -10}));
    EXPECT_EQ(a.color.a, 0);
    EXPECT_EQ(b.color.a, 0);
    ui.Frames(20);
    EXPECT_EQ(a.color.a, 1);
    EXPECT_EQ(b.color, (platform::Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST(UrlNavigator, OpensItsLink) {
    std::vector<std::string> opened;
    platform::Links::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Ui ui;
    auto& nav = ui.Make("nav").AddComponent<game::UrlNavigator>();
    nav.url = "https://example.org/ticles";
    nav.Gotof();
    // The opener belongs to the class, not to this test, and holds a reference to the local list,
    // so it is taken out before that list goes away.
    platform::Links::SetOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/ticles"});
}

}  // namespace
