#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "tests/support/ScriptedPointer.h"

namespace {

using platform::GameObject;
using platform::UiRect;

// A 400 x 300 view in the middle of a 1280 x 720 output over a 1000-high content: offsets
// 0 to 700 are in bounds.
struct ScrollFixture : ::testing::Test {
    platform::Host host;
    testing_support::ScriptedPointer& finger = host.AddService<testing_support::ScriptedPointer>();
    platform::ScrollView* view = nullptr;
    std::vector<std::string> events;

    ScrollFixture() {
        GameObject& v = host.scene().CreateObject("view");
        v.AddComponent<UiRect>().sizeDelta = {400, 300};
        view = &v.AddComponent<platform::ScrollView>();
        GameObject& c = host.scene().CreateObject("content", &v.transform());
        auto& cr = c.AddComponent<UiRect>();
        cr.anchorMin = {0, 1};
        cr.anchorMax = {1, 1};
        cr.pivot = {0.5f, 1};
        cr.sizeDelta = {0, 1000};
        view->content.Reset(&cr);
        view->onBeginDrag = [this] { events.push_back("begin"); };
        view->onEndDrag = [this] { events.push_back("end"); };
        host.RunFrame();
    }
    // Holds the finger from (640, y0) moving `step` pixels a frame for `frames` frames.
    void Drag(float y0, float step, int frames) {
        long long f = host.time().frameCount;
        for (int i = 0; i <= frames; ++i) finger.held[f + i] = {640, y0 + step * static_cast<float>(i)};
        for (int i = 0; i <= frames; ++i) host.RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
};

TEST_F(ScrollFixture, ATapDoesNotScrollAndADragFollowsTheFingerThenGlides) {
    Drag(360, 0.5f, 6);  // a tap that wobbles by 3 pixels
    Frames(2);
    EXPECT_EQ(view->offset(), 0);
    EXPECT_TRUE(events.empty());

    // Up by 10 pixels a frame: the content follows once past the threshold.
    Drag(400, -10, 20);
    EXPECT_TRUE(view->dragging());
    float atRelease = view->offset();
    EXPECT_NEAR(atRelease, 200 - view->dragThreshold, 10.5f);
    EXPECT_NEAR(view->velocity(), 600, 60);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
    // Released, it glides on and slows down to rest, within bounds.
    Frames(240);
    EXPECT_EQ(view->velocity(), 0);
    EXPECT_GT(view->offset(), atRelease + 150);
    EXPECT_LE(view->offset(), 700);
    float rest = view->offset();
    Frames(30);
    EXPECT_EQ(view->offset(), rest);
}

TEST_F(ScrollFixture, PulledPastAnEndItGivesLessThanTheFingerAndSpringsBack) {
    Drag(300, 10, 20);  // down by 200 pixels from the top: past offset 0
    float pulled = view->offset();
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200 + view->dragThreshold);  // the rubber band gives less than the finger moved
    Frames(1);
    EXPECT_GT(view->velocity(), 0);  // springing back up to 0 counts as moving
    Frames(60);
    EXPECT_EQ(view->offset(), 0);
    EXPECT_EQ(view->velocity(), 0);
    // StopMovement ends a glide where it is.
    view->SetOffset(300);
    view->SetVelocity(2000);
    Frames(1);
    view->StopMovement();
    float at = view->offset();
    Frames(5);
    EXPECT_EQ(view->offset(), at);
}

TEST(UiRect, DrawnCornersFollowTheScaleAndRotationOfTheRectAndItsParents) {
    platform::Host host;
    GameObject& row = host.scene().CreateObject("row");
    row.AddComponent<UiRect>().sizeDelta = {100, 50};  // centred on a 1280 x 720 output
    GameObject& child = host.scene().CreateObject("child", &row.transform());
    auto& cr = child.AddComponent<UiRect>();
    cr.sizeDelta = {20, 20};
    cr.anchoredPosition = {40, 0};  // right of the row's centre
    row.transform().SetLocalScale({2, 2, 1});
    row.transform().SetLocalRotation(90);
    platform::ScreenRect r = cr.Resolve(1280, 720);
    platform::Vec2 p[1] = {{r.x + r.w * 0.5f, r.y + r.h * 0.5f}};
    cr.ApplyTransforms(1280, 720, p, 1);
    // Twice as far from the row's centre, and a quarter turn counter-clockwise: straight above.
    EXPECT_NEAR(p[0].x, 640, 1e-3f);
    EXPECT_NEAR(p[0].y, 360 - 80, 1e-3f);
}

TEST(UiInput, AButtonWithoutAnIdentifierCatchesThePointerAndReportsNothing) {
    platform::Host host;
    auto make = [&](const char* id) {
        GameObject& o = host.scene().CreateObject(id);
        o.AddComponent<UiRect>().sizeDelta = {200, 100};
        o.AddComponent<platform::Button>().id = id;
    };
    make("below");
    make("");  // a panel's backdrop over it
    auto& ui = host.AddService<platform::UiInput>();
    std::vector<std::string> got;
    ui.SetHandler([&](platform::ButtonEvent, const std::string& id) { got.push_back(id); });
    host.pointer().position = {640, 360};
    host.RunFrame();
    host.pointer().pressed = true;
    ui.FrameBegin(host);
    EXPECT_TRUE(got.empty());
}

}  // namespace
