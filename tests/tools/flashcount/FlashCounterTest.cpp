#include <gtest/gtest.h>

#include <vector>

#include "tools/flashcount/FlashCounter.h"

namespace {

constexpr int kW = 8, kH = 8, kPixels = kW * kH;  // a quarter is 16 pixels

// A square wave: the first `area` pixels switch between `dark` and `bright` every `half`
// frames, the rest stay at `dark`; `cycles` full periods and one frame more, so the last
// switch is seen.
std::vector<std::vector<float>> Square(float dark, float bright, int area, int half, int cycles) {
    std::vector<std::vector<float>> frames;
    for (int f = 0; f <= 2 * half * cycles; ++f) {
        bool on = (f / half) % 2 == 1;
        std::vector<float> l(kPixels, dark);
        for (int i = 0; i < area; ++i) l[i] = on ? bright : dark;
        frames.push_back(l);
    }
    return frames;
}

tools::FlashCounter Count(const std::vector<std::vector<float>>& frames) {
    tools::FlashCounter c(kW, kH);
    for (const auto& f : frames) c.AddLuminance(f.data());
    return c;
}

struct Case {
    const char* name;
    float dark, bright;
    int area;  // pixels of 64
    int half;  // frames between switches at 60 fps
    int cycles;
    double flashes;
    double maxInASecond;
};

TEST(FlashCounter, CountsSquareWavesExactly) {
    const Case cases[] = {
        {"1 Hz, whole screen", 0, 1, kPixels, 30, 3, 3, 1},
        {"3 Hz, whole screen", 0, 1, kPixels, 10, 6, 6, 3},
        {"5 Hz, mid greys", 0.05f, 0.6f, kPixels, 6, 5, 5, 5},
        {"10 Hz, whole screen", 0, 1, kPixels, 3, 10, 10, 10},
        {"30 Hz, whole screen", 0, 1, kPixels, 1, 30, 30, 30},
        {"3 Hz on a third", 0, 1, 22, 10, 6, 6, 3},
        {"3 Hz on exactly a quarter", 0, 1, 16, 10, 6, 6, 3},
        {"30 Hz on just under a quarter", 0, 1, 15, 1, 30, 0, 0},
        {"a change of 0.09", 0.3f, 0.39f, kPixels, 10, 6, 0, 0},
        {"a change of 0.10", 0.3f, 0.40f, kPixels, 10, 6, 6, 3},
        {"bright only: the darker state at 0.80", 0.80f, 1, kPixels, 10, 6, 0, 0},
        {"the darker state just below 0.80", 0.79f, 1, kPixels, 10, 6, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tools::FlashCounter counter = Count(Square(c.dark, c.bright, c.area, c.half, c.cycles));
        EXPECT_EQ(counter.flashes(), c.flashes);
        EXPECT_EQ(counter.MaxFlashesInAnySecond(), c.maxInASecond);
    }
}

TEST(FlashCounter, PerSecondFiguresFollowTheChanges) {
    // 1 Hz for two seconds (changes at 30, 60, 90; bright from 90), then a switch every 8
    // frames from frame 128 on.
    std::vector<std::vector<float>> frames = Square(0, 1, kPixels, 30, 2);  // frames 0..120
    frames.pop_back();
    for (int f = 0; f < 60; ++f)
        frames.push_back(std::vector<float>(kPixels, (f / 8) % 2 == 0 ? 1.0f : 0.0f));
    tools::FlashCounter c = Count(frames);
    // Second 0: the change at 30; second 1: 60, 90; second 2: 128, 136, ..., 176 (7 changes).
    EXPECT_EQ(c.FlashesPerSecond(), (std::vector<double>{0.5, 1.0, 3.5}));
    EXPECT_EQ(c.MaxFlashesInAnySecond(), 3.5);
}

TEST(FlashCounter, AFadeIsOneChangeAndSlowDriftCounts) {
    // Up over 20 frames, hold, down over 20 frames: each step is 0.035, under the threshold on
    // its own, and each ramp is one change.
    std::vector<std::vector<float>> frames;
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (int f = 0; f <= 20; ++f) frames.push_back(std::vector<float>(kPixels, f * 0.05f * 0.7f));
        for (int f = 0; f < 10; ++f) frames.push_back(frames.back());
        for (int f = 20; f >= 0; --f) frames.push_back(std::vector<float>(kPixels, f * 0.05f * 0.7f));
    }
    tools::FlashCounter c = Count(frames);
    EXPECT_EQ(c.flashes(), 3);
    EXPECT_EQ(c.changes().front(), 3);  // 0.07 after two steps, 0.105 after three
}

// 10 pixels brighten at frame 5 and 10 more at frame `second`.
std::vector<std::vector<float>> TwoSteps(int second) {
    std::vector<std::vector<float>> frames(30, std::vector<float>(kPixels, 0.1f));
    for (int f = 5; f < 30; ++f)
        for (int i = 0; i < 10; ++i) frames[f][i] = 0.9f;
    for (int f = second; f < 30; ++f)
        for (int i = 10; i < 20; ++i) frames[f][i] = 0.9f;
    return frames;
}

TEST(FlashCounter, AreasAddUpWhenTheyChangeTogether) {
    // Together 20 of 64, over a quarter, when the second step comes within a tenth of a second.
    EXPECT_EQ(Count(TwoSteps(8)).changes(), (std::vector<long long>{8}));
    EXPECT_EQ(Count(TwoSteps(10)).changes(), (std::vector<long long>{10}));
    // Later it is a world passing by, not a flash.
    EXPECT_TRUE(Count(TwoSteps(11)).changes().empty());
    EXPECT_TRUE(Count(TwoSteps(25)).changes().empty());

    // Pixels that brighten and darken again before the rest follow count for their latest
    // change only: 12 flicker up and back, 8 others go up: 8 of 64, no change.
    std::vector<std::vector<float>> flicker(12, std::vector<float>(kPixels, 0.1f));
    for (int i = 0; i < 12; ++i) flicker[5][i] = 0.9f;
    for (int f = 7; f < 12; ++f)
        for (int i = 12; i < 20; ++i) flicker[f][i] = 0.9f;
    EXPECT_TRUE(Count(flicker).changes().empty());
}

TEST(FlashCounter, ReadsRgbaWithTheSrgbLuminance) {
    EXPECT_FLOAT_EQ(tools::RelativeLuminance(255, 255, 255), 1.0f);
    EXPECT_FLOAT_EQ(tools::RelativeLuminance(0, 0, 0), 0.0f);
    EXPECT_NEAR(tools::RelativeLuminance(0, 255, 0), 0.7152f, 1e-6);
    EXPECT_NEAR(tools::RelativeLuminance(128, 128, 128), 0.2158605f, 1e-6);
    EXPECT_NEAR(tools::RelativeLuminance(10, 10, 10), 10 / 255.0 / 12.92, 1e-7);  // the linear toe

    // Red against black, 6 Hz: red's luminance 0.2126 is a change of over 10%.
    tools::FlashCounter c(kW, kH);
    std::vector<uint8_t> rgba(kPixels * 4);
    for (int f = 0; f <= 60; ++f) {
        bool on = (f / 5) % 2 == 1;
        for (int i = 0; i < kPixels; ++i) {
            rgba[4 * i] = on ? 255 : 0;
            rgba[4 * i + 1] = rgba[4 * i + 2] = 0;
            rgba[4 * i + 3] = 255;
        }
        c.AddFrame(rgba.data());
    }
    EXPECT_EQ(c.flashes(), 6);
}

}  // namespace
