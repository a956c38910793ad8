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
    host.prefs().SetInt("reduce_flashing", 0);  // the bars as they are drawn with flashing allowed

    host.RunFrame();  // silence: flat, red bars
    for (int i = 0; i < SoundVisualizer::BAR_COUNT; ++i) {
        platform::GameObject* b = vis.bars[static_cast<size_t>(i)].get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->transform().parent(), &obj.transform());
        // Centred under the object, which rides with the view in the game.
        EXPECT_EQ(b->transform().position(),
                  (platform::Vec3{100 + 64.0f * static_cast<float>(i) - 480, 50 - 260, 0}));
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

// With "reduce flashing" on (the default) a bar eases towards a new spectrum value instead of
// jumping, in height and in hue; turned off, it shows the spectrum at once.
TEST(SoundVisualizerTest, ReducedFlashingEasesTheBars) {
    platform::Host host;
    auto& tmpl = host.scene().CreateTemplate("bar");
    tmpl.AddComponent<platform::SpriteRenderer>();
    auto& vis = host.scene().CreateObject("Visualizer").AddComponent<SoundVisualizer>();
    vis.bar.Reset(&tmpl);
    testing::FakeTap tap;
    vis.SetTap(&tap);
    host.RunFrame();

    tap.spectrum[5] = 0.3f;  // 12 units of height
    std::vector<float> heights;
    for (int f = 0; f < 30; ++f) {
        host.RunFrame();
        heights.push_back(vis.bars[5]->transform().localScale().y);
    }
    // One frame of 1/60 s against a time constant of 0.15 s: a ninth of the way.
    EXPECT_NEAR(heights[0], 12 * (1.0f / 60) / 0.15f, 0.01f);
    for (size_t i = 1; i < heights.size(); ++i) EXPECT_GT(heights[i], heights[i - 1]);
    EXPECT_GT(heights.back(), 12 * 0.95f);  // half a second is over three time constants
    EXPECT_LT(heights.back(), 12.0f);
    ExpectColor(vis.bars[5]->GetComponent<platform::SpriteRenderer>()->color,
                SoundVisualizer::HSVtoRGB(heights.back() / 40 * vis.colorMultiplyer, 1, 1, 1), "hue follows");

    tap.spectrum[5] = 0;
    host.prefs().SetInt("reduce_flashing", 0);
    host.RunFrame();
    EXPECT_EQ(vis.bars[5]->transform().localScale().y, 0.0f);
}

}  // namespace
}  // namespace game
