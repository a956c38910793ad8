// The software rasteriser on its own: what its shortcuts (no clear under a covering
// background, drawing in bands of rows) must never change.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/SoftwareRaster.h"

namespace {

using namespace platform;

constexpr Color32 kBackground{10, 20, 30, 255};
constexpr Color32 kRed{255, 0, 0, 255};

std::shared_ptr<Texture> SolidTexture(Color32 c) {
    auto t = Texture::Create(4, 4);
    t->Fill(c);
    return t;
}

void AddRect(DrawList& list, const Texture* tex, float x0, float y0, float x1, float y1, Color32 color) {
    const Vec2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(tex, BlendMode::Alpha, p, uv, color);
}

struct CoverCase {
    const char* name;
    Color32 textureColor;  // of the quad drawn second, over the whole frame but for `gap`
    Color32 tint;
    float gap;  // pixels left uncovered on the right
    Color32 expectAtRight;
};

class ClearSkipTest : public ::testing::TestWithParam<CoverCase> {};

// A red frame first, then the case's frame: what was red must never show through.
TEST_P(ClearSkipTest, NothingOfThePreviousFrameShows) {
    const CoverCase& c = GetParam();
    SoftwareRaster r;
    r.Resize(96, 80);  // more than one band of rows
    auto red = SolidTexture(kRed);
    DrawList first;
    AddRect(first, red.get(), 0, 0, 96, 80, {255, 255, 255, 255});
    r.Draw(first, kBackground);
    ASSERT_EQ(r.frame().At(95, 79), kRed);

    auto tex = SolidTexture(c.textureColor);
    DrawList second;
    AddRect(second, tex.get(), 0, 0, 96 - c.gap, 80, c.tint);
    r.Draw(second, kBackground);
    for (int y : {0, 31, 32, 79}) EXPECT_EQ(r.frame().At(95, y), c.expectAtRight) << c.name << " row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearSkipTest,
    ::testing::Values(CoverCase{"opaque cover", {0, 255, 0, 255}, {255, 255, 255, 255}, 0, {0, 255, 0, 255}},
                      CoverCase{"one pixel short", {0, 255, 0, 255}, {255, 255, 255, 255}, 1, kBackground},
                      CoverCase{"translucent texture", {0, 255, 0, 0}, {255, 255, 255, 255}, 0, kBackground},
                      CoverCase{"translucent tint", {0, 255, 0, 255}, {255, 255, 255, 0}, 0, kBackground}),
    [](const ::testing::TestParamInfo<CoverCase>& param) {
        std::string n = param.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// A translucent strip down and to the right across several bands of rows, as one
// parallelogram and as a skewed quad split into two triangles: every pixel is blended exactly
// once (shared edges draw once), each row is one unbroken run, and the runs move steadily
// right (no band starts its rows with the edges of another).
TEST(SoftwareRasterBands, StripsAcrossBandsBlendOnceWithoutSteps) {
    const Vec2 parallelogram[4] = {{10.3f, 3.7f}, {30.1f, 3.7f}, {180.6f, 140.2f}, {160.8f, 140.2f}};
    const Vec2 skewed[4] = {{10.3f, 5.2f}, {60.0f, 5.2f}, {150.5f, 146.9f}, {100.1f, 140.0f}};
    const Vec2 uv[4] = {};
    const Color32 black{0, 0, 0, 255}, once{128, 128, 128, 255};
    for (const auto* corners : {&parallelogram, &skewed}) {
        SoftwareRaster r;
        r.Resize(200, 150);
        DrawList list;
        list.AddQuad(nullptr, BlendMode::Alpha, *corners, uv, Color32{255, 255, 255, 128});
        r.Draw(list, black);
        int rows = 0, lastStart = 0;
        for (int y = 0; y < 150; ++y) {
            int runs = 0, start = -1;
            bool inside = false;
            for (int x = 0; x < 200; ++x) {
                Color32 c = r.frame().At(x, y);
                bool drawn = c != black;
                if (drawn) {
                    EXPECT_EQ(c, once) << "pixel " << x << "," << y;
                }
                if (drawn && !inside) ++runs, start = x;
                inside = drawn;
            }
            EXPECT_LE(runs, 1) << "row " << y;
            if (runs == 0) continue;
            // Away from the top and bottom edges the left side moves about 1.1 pixels a row.
            if (y > 8 && y < 130) {
                EXPECT_GE(start, lastStart) << "row " << y;
                EXPECT_LE(start, lastStart + 2) << "row " << y;
            }
            lastStart = start;
            ++rows;
        }
        EXPECT_GT(rows, 130);
    }
}

}  // namespace
