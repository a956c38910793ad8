/*
 * Checks UI layout and pointer routing against a real Host: one test resolves anchored rects to
 * pixels without running a frame, the other moves a pointer over two overlapping buttons and
 * compares the whole event log, so order counts too.
 */
#include <gtest/gtest.h>

#include "platform/core/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

using platform::GameObject;
using platform::UiRect;

TEST(UiRect, AnchorsPivotAndScaleResolveToPixels) {
    platform::Host host;
    auto& s = host.scene();
    GameObject& full = s.CreateObject("full");
    auto& fr = full.AddComponent<UiRect>();
    // Opposite corners with no extra size make this rect fill the screen, so the child's anchor is
    // a point on the screen's top edge.
    fr.anchorMin = {0, 0};
    fr.anchorMax = {1, 1};
    fr.sizeDelta = {0, 0};
    GameObject& top = s.CreateObject("top", &full.transform());
    auto& tr = top.AddComponent<UiRect>();
    tr.Anchor({0.5f, 1});
    // Offsets point up but resolved y counts down, so -16 gives y = 16; x is 1280 * 0.5 - 400 / 2
    // = 440.
    tr.anchoredPosition = {0, -16};
    tr.sizeDelta = {400, 64};
    struct Case {
        int w, h;
        platform::ScreenRect expect;
    };
    // At the reference height one unit is one pixel; at 1080 p everything is 1.5 times larger.
    for (Case c : {Case{1280, 720, {440, 16, 400, 64}}, Case{1920, 1080, {660, 24, 600, 96}}}) {
        platform::ScreenRect r = tr.Resolve(c.w, c.h);
        EXPECT_FLOAT_EQ(r.x, c.expect.x);
        EXPECT_FLOAT_EQ(r.y, c.expect.y);
        EXPECT_FLOAT_EQ(r.w, c.expect.w);
        EXPECT_FLOAT_EQ(r.h, c.expect.h);
    }
}

TEST(UiInput, ClicksGoToTheTopmostLiveButtonAndHoverIsReported) {
    platform::Host host;
    auto& s = host.scene();
    auto make = [&](const char* id) -> GameObject& {
        GameObject& o = s.CreateObject(id);
        o.AddComponent<UiRect>().sizeDelta = {200, 100};
        o.AddComponent<platform::Button>().id = id;
        return o;
    };
    // Both buttons cover the same area; the one created later is expected on top.
    make("below");
    GameObject& above = make("above");
    auto& ui = host.AddService<platform::UiInput>();
    std::vector<std::string> events;
    ui.SetHandler([&](platform::ButtonEvent e, const std::string& id) {
        events.push_back((e == platform::ButtonEvent::Click ? "click " : e == platform::ButtonEvent::Enter ? "enter " : "exit ") + id);
    });
    host.pointer().position = {640, 360};
    host.RunFrame();
    host.pointer().pressed = true;  // the host clears it each frame; set it for the hit-test directly
    ui.FrameBegin(host);
    // With the pointer still, the next frame must report the exit before the enter below, and no
    // second click.
    above.SetActive(false);
    host.RunFrame();
    host.pointer().position = {10, 10};
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"enter above", "click above", "exit above", "enter below", "exit below"}));
}
