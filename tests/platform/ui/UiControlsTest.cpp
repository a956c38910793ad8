/*
 * Builds small UI trees in a host and checks where rects resolve to, which state an animator
 * leaves its panel in, what a mask lets through, and which button receives the pointer. Layout and
 * clipping are asked for directly with an output size, without running a frame. Animation and
 * hovering need frames to run, and a press is handed to the input service by hand. Expected
 * positions are in output pixels with y growing downwards, while anchored positions have y growing
 * upwards.
 */
#include <gtest/gtest.h>

#include "platform/core/Host.h"
#include "platform/render/DrawList.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

namespace {

using platform::GameObject;
using platform::UiRect;
using platform::Vec2;

// Anchors and pivot keep their defaults, which centre the rect on its parent or on the output;
// tests that need another anchor set it afterwards. The scene owns the object and the caller only
// gets a reference.
GameObject& Rect(platform::Host& host, const char* name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = host.scene().CreateObject(name, parent ? &parent->transform() : nullptr);
    auto& r = o.AddComponent<UiRect>();
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

TEST(UiRect, FitsTheBandAcrossNarrowWindows) {
    struct Case {
        int w, h;
        float scale;
    };
    // Wide windows follow the height; narrow ones shrink until 960 reference pixels fit across.
    for (Case c : {Case{1280, 720, 1}, Case{2560, 720, 1}, Case{960, 720, 1}, Case{720, 1280, 0.75f}}) {
        // For 720 x 1280 the width decides, 720 / 960 = 0.75, where the height alone would give
        // 1280 / 720, about 1.78. At 960 x 720 both limits give exactly 1.
        EXPECT_FLOAT_EQ(platform::CanvasScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
    }
}

// The reserved strip at the bottom: what would reach into it moves up, with its children;
// what stands beside it or higher stays; without a strip nothing moves.
TEST(UiRect, KeepClearMovesOutOfTheReservedStripOnly) {
    platform::Host host;
    // This setting is static, shared by all rects and not tied to the host, so it must be cleared
    // again at the end or it would shift rects in later tests.
    UiRect::SetReservedBottom({600, 92});
    GameObject& low = Rect(host, "low", {0, 40}, {200, 60});  // bottom 10 px above the edge
    low.GetComponent<UiRect>()->Anchor({0.5f, 0});
    low.GetComponent<UiRect>()->pivot = {0.5f, 0.5f};
    GameObject& child = Rect(host, "child", {0, 0}, {20, 20}, &low);
    GameObject& corner = Rect(host, "corner", {340, 40}, {60, 60});  // right of the strip
    corner.GetComponent<UiRect>()->Anchor({0.5f, 0});
    corner.GetComponent<UiRect>()->pivot = {0.5f, 0.5f};
    GameObject& high = Rect(host, "high", {0, 0}, {200, 60});
    // The child is left out on purpose: it may move only because its parent does.
    for (GameObject* o : {&low, &corner, &high}) o->GetComponent<UiRect>()->keepClear = true;
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1280, 720}, Size{1920, 1080}, Size{720, 1280}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        float scale = platform::CanvasScale(s.w, s.h);
        platform::ScreenRect strip = UiRect::ReservedRect(s.w, s.h);
        EXPECT_FLOAT_EQ(strip.h, 92 * scale);
        platform::ScreenRect l = low.GetComponent<UiRect>()->Resolve(s.w, s.h);
        // At 1280 x 720 the strip starts at 720 - 92 = 628, so the lower edge of this rect goes
        // from 710 up to 628.
        EXPECT_FLOAT_EQ(l.y + l.h, strip.y) << "moved just out of the strip";
        platform::ScreenRect c = child.GetComponent<UiRect>()->Resolve(s.w, s.h);
        EXPECT_FLOAT_EQ(c.y + c.h / 2, l.y + l.h / 2) << "the child went with it";
        platform::ScreenRect k = corner.GetComponent<UiRect>()->Resolve(s.w, s.h);
        EXPECT_GE(k.x, strip.x + strip.w);
        // Its lower edge is still below the top of the strip, so it stays only because it does not
        // overlap sideways: its left edge is 340 - 30 = 310 from the centre and the strip ends at
        // 300.
        EXPECT_GT(k.y + k.h, strip.y) << "beside the strip: stays";
        platform::ScreenRect h = high.GetComponent<UiRect>()->Resolve(s.w, s.h);
        EXPECT_FLOAT_EQ(h.y + h.h / 2, s.h / 2.0f) << "clear already: stays";
    }
    UiRect::SetReservedBottom({});
    platform::ScreenRect l = low.GetComponent<UiRect>()->Resolve(1280, 720);
    EXPECT_FLOAT_EQ(l.y + l.h, 710) << "no strip, no move";
}

TEST(Animator, TriggersMoveBetweenStatesAndAHiddenStateHidesAtTheEnd) {
    platform::Host host;
    host.AddService<platform::Tweener>();
    GameObject& panel = Rect(host, "panel", {0, 0}, {100, 100});
    auto& group = panel.AddComponent<platform::CanvasGroup>();
    auto& anim = panel.AddComponent<platform::Animator>();
    // Each state gives a name, a position, an alpha and whether the panel stays active there.
    anim.states = {{"hidden", {0, -900}, 0, false}, {"shown", {0, 0}, 1, true}};
    // Each transition gives the trigger, the state it leads to, the duration and optionally the
    // ease. Triggers and states have separate names: "showing" leads to "shown".
    anim.transitions = {{"showing", "shown", 0.3f}, {"hiding", "hidden", 0.3f, platform::Ease::InCubic}};
    anim.entryState = "hidden";
    // The entry state is applied by running a frame, which also switches the panel off.
    host.RunFrame();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(anim.state(), "hidden");

    EXPECT_FALSE(anim.SetTrigger("Showing"));  // names are exact
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(anim.SetTrigger("showing"));
    // The panel is active as soon as the trigger is set, before another frame has run.
    EXPECT_TRUE(panel.activeSelf());
    // At 60 frames a second 0.3 s is 18 frames, so 9 leave it on the way and the 10 that follow
    // take it past the end.
    for (int i = 0; i < 9; ++i) host.RunFrame();
    auto* rect = panel.GetComponent<UiRect>();
    EXPECT_GT(rect->anchoredPosition.y, -900);
    EXPECT_LT(rect->anchoredPosition.y, 0);
    for (int i = 0; i < 10; ++i) host.RunFrame();
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(group.alpha, 1);

    anim.SetTrigger("hiding");
    for (int i = 0; i < 5; ++i) host.RunFrame();
    anim.SetTrigger("showing");  // turned back half way: it ends shown
    // Long enough for the interrupted hiding to have finished as well. Had it not been dropped,
    // its end would have switched the panel off.
    for (int i = 0; i < 30; ++i) host.RunFrame();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 0}));
    anim.SetTrigger("hiding");
    for (int i = 0; i < 30; ++i) host.RunFrame();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(group.alpha, 0);
}

TEST(RectMask, ClipsImagesBelowItAndTheirTextureCoordinates) {
    platform::Host host;
    GameObject& track = Rect(host, "track", {0, 0}, {200, 20});
    track.AddComponent<platform::RectMask>();
    GameObject& bar = Rect(host, "bar", {-150, 0}, {200, 20}, &track);  // half slid out to the left
    auto& image = bar.AddComponent<platform::UiImage>();
    platform::DrawList list;
    platform::RenderView view;
    view.width = 1280;
    view.height = 720;
    // The context refers to the list and does not copy it, so the same one serves for the second
    // draw after Clear.
    platform::DrawContext ctx{list, view};
    image.Draw(ctx);
    ASSERT_EQ(list.quadCount(), 1u);
    const auto& v = list.vertices();
    // The track covers x from 540 to 740 and the bar 390 to 590, which leaves 540 to 590 visible.
    // That cuts 150 of the bar's 200 pixels on the left, so the texture starts at 150 / 200 =
    // 0.75.
    EXPECT_FLOAT_EQ(v[0].position.x, 540);  // the track's left edge
    EXPECT_FLOAT_EQ(v[1].position.x, 590);  // the bar's right edge
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.75f);
    EXPECT_FLOAT_EQ(v[1].uv.x, 1);

    // The bar now covers 340 to 540 and only touches the edge of the track. With no width left, no
    // quad may be added at all.
    bar.GetComponent<UiRect>()->anchoredPosition = {-200, 0};  // all the way out
    list.Clear();
    image.Draw(ctx);
    EXPECT_EQ(list.quadCount(), 0u);
}

TEST(Button, PointerStateShowsAndABackdropWithoutIdentifierSwallowsPresses) {
    platform::Host host;
    GameObject& below = Rect(host, "below", {0, 0}, {200, 100});
    auto& belowButton = below.AddComponent<platform::Button>();
    belowButton.id = "below";
    // The button tints the image on its own object, which is how the pointer state becomes
    // visible.
    auto& look = below.AddComponent<platform::UiImage>();
    auto& ui = host.AddService<platform::UiInput>();
    std::vector<std::string> clicks;
    ui.SetHandler([&](platform::ButtonEvent e, const std::string& id) {
        if (e == platform::ButtonEvent::Click) clicks.push_back(id);
    });
    int listened = 0;
    belowButton.onClick.Subscribe([&] { ++listened; });

    host.pointer().position = {640, 360};
    // Hovering is worked out while a frame runs, from the position set just before.
    host.RunFrame();
    EXPECT_TRUE(belowButton.hovered());
    EXPECT_EQ(look.tint, belowButton.highlightedTint);
    host.pointer().pressed = host.pointer().held = true;  // the host clears these each frame
    ui.FrameBegin(host);
    EXPECT_TRUE(belowButton.pressed());
    EXPECT_EQ(look.tint, belowButton.pressedTint);
    // The click is reported in the frame of the press itself, without waiting for a release.
    EXPECT_EQ(clicks, std::vector<std::string>{"below"});
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(ui.ClickById(host, "below"));  // a scripted click reaches the listeners too
    EXPECT_EQ(listened, 2);

    // Created later and as large as the output, so it lies over the first button everywhere.
    GameObject& backdrop = Rect(host, "backdrop", {0, 0}, {1280, 720});
    backdrop.AddComponent<platform::Button>();
    // Needed for the first button to notice that it is covered and to drop its hover and tint.
    host.RunFrame();
    EXPECT_FALSE(belowButton.hovered());
    EXPECT_EQ(look.tint, belowButton.normalTint);
    host.pointer().pressed = true;
    ui.FrameBegin(host);
    // The two are the earlier press and the scripted click, which reached the handler as well as
    // the listener.
    EXPECT_EQ(clicks.size(), 2u);               // the backdrop caught it and reported nothing
    EXPECT_FALSE(ui.ClickById(host, "below"));  // covered
    EXPECT_EQ(listened, 2);
}

}  // namespace
