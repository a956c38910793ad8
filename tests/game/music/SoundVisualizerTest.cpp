#include <gtest/gtest.h>

#include "game/music/SoundVisualizer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/game/music/FakeTap.h"

namespace game {
namespace {

using platform::Color;

void ExpectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-6f) << what;
}

TEST(SoundVisualizerTest, HSVtoRGBEdges) {
    struct Case {
        const char* what;
        float h, s, v, a;
        Color want;
    };
    const Case cases[] = {
        {"silence with the defaults: nearly pure red", 0, 1, 1, 1, {0.999f, 0.006993f, 0.000999f, 1}},
        {"hue exactly 1 stays 1 and reads as 0.999", 1, 1, 1, 1, {0.999f, 0.000999f, 0.006993f, 1}},
        {"hue 2 wraps to 1", 2, 1, 1, 1, {0.999f, 0.000999f, 0.006993f, 1}},
        {"negative hue wraps up", -0.5f, 1, 1, 0.5f, {0.000999f, 0.999f, 0.999f, 0.5f}},
        {"no saturation: grey of the unclamped value, alpha 1", 0.3f, 0, 0.4f, 0.2f, {0.4f, 0.4f, 0.4f, 1}},
        {"saturation just under 0.001 is grey too", 0.7f, 0.0009f, 1, 0.5f, {1, 1, 1, 1}},
        {"green sector", 1.0f / 3.0f, 1, 1, 1, {0.000999f, 0.999f, 0.000999f, 1}},
    };
    for (const Case& c : cases) ExpectColor(SoundVisualizer::HSVtoRGB(c.h, c.s, c.v, c.a), c.want, c.what);
}

TEST(SoundVisualizerTest, BarsStandInARowAndFollowTheSpectrum) {
    platform::Host host;
    auto& tmpl = host.scene().CreateTemplate("bar");
    tmpl.AddComponent<platform::SpriteRenderer>();
    auto& obj = host.scene().CreateObject("Visualizer");
    obj.transform().SetPosition({100, 50, 0});
    auto& vis = obj.AddComponent<SoundVisualizer>();
    vis.bar.Reset(&tmpl);
    testing::FakeTap tap;
    vis.SetTap(&tap);

    host.RunFrame();  // silence: flat, red bars
    for (int i = 0; i < SoundVisualizer::BAR_COUNT; ++i) {
        platform::GameObject* b = vis.bars[static_cast<size_t>(i)].get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->transform().parent(), &obj.transform());
        EXPECT_EQ(b->transform().position(), (platform::Vec3{64.0f * static_cast<float>(i) - 320, -260, 0}));
        EXPECT_EQ(b->transform().localScale().y, 0.0f);
        ExpectColor(b->GetComponent<platform::SpriteRenderer>()->color, SoundVisualizer::HSVtoRGB(0, 1, 1, 1),
                    "silence");
    }

    tap.spectrum[3] = 0.25f;
    vis.colorMultiplyer = 4;  // 0.25 x 4 = 1: the top of the hue range
    host.RunFrame();
    EXPECT_EQ(vis.bars[3]->transform().localScale(), (platform::Vec3{1, 10, 1}));
    ExpectColor(vis.bars[3]->GetComponent<platform::SpriteRenderer>()->color,
                SoundVisualizer::HSVtoRGB(0.999f, 1, 1, 1), "hue 1");
}

}  // namespace
}  // namespace game
