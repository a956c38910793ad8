// The software rasteriser on its own: what its shortcuts (no clear under a covering
// background, drawing in bands of rows) must never change.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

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

// A pixel belongs to a shape when its centre does; a centre exactly on an edge belongs to it
// only on a top or left edge. The edges pass through pixel centres with heights of 32 and 16
// rows, so the edge arithmetic is exact.
struct EdgeCase {
    const char* name;
    Vec2 p[4];
    bool (*inside)(int x, int y);
};

class EdgeRuleTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeRuleTest, CentresOnAnEdgeFollowTheTopLeftRule) {
    const EdgeCase& c = GetParam();
    const Vec2 uv[4] = {};
    SoftwareRaster r;
    r.Resize(80, 40);
    DrawList list;
    list.AddQuad(nullptr, BlendMode::Alpha, c.p, uv, kRed);
    r.Draw(list, kBackground);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            EXPECT_EQ(r.frame().At(x, y), c.inside(x, y) ? kRed : kBackground) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Shapes, EdgeRuleTest,
                         ::testing::Values(
                             // Slope-1 sides, horizontal top (drawn) and bottom (not drawn).
                             EdgeCase{"Parallelogram",
                                      {{10.5f, 0.5f}, {30.5f, 0.5f}, {62.5f, 32.5f}, {42.5f, 32.5f}},
                                      [](int x, int y) { return y < 32 && x >= 10 + y && x <= 29 + y; }},
                             // No horizontal edge: the left corner's centre is drawn, the right one's is not.
                             EdgeCase{"Diamond",
                                      {{20.5f, 0.5f}, {36.5f, 16.5f}, {20.5f, 32.5f}, {4.5f, 16.5f}},
                                      [](int x, int y) {
                                          return y < 16 ? x >= 20 - y && x <= 19 + y
                                                        : y < 32 && x >= y - 12 && x <= 51 - y;
                                      }}),
                         [](const auto& test) { return std::string(test.param.name); });

struct GradientCase {
    const char* name;
    Vec2 p[4];
    bool oneShape;  // a parallelogram: one colour plane, through the first three corners
};

class GradientShapeTest : public ::testing::TestWithParam<GradientCase> {};

// The colour at `q` on the plane through corners i, j, k.
std::array<double, 3> Interpolate(const Vec2 (&p)[4], const Color32 (&c)[4], int i, int j, int k, Vec2 q) {
    double det = (p[j].x - p[i].x) * (p[k].y - p[i].y) - (p[k].x - p[i].x) * (p[j].y - p[i].y);
    double wj = ((q.x - p[i].x) * (p[k].y - p[i].y) - (p[k].x - p[i].x) * (q.y - p[i].y)) / det;
    double wk = ((p[j].x - p[i].x) * (q.y - p[i].y) - (q.x - p[i].x) * (p[j].y - p[i].y)) / det;
    double wi = 1 - wj - wk;
    return {wi * c[i].r + wj * c[j].r + wk * c[k].r, wi * c[i].g + wj * c[j].g + wk * c[k].g,
            wi * c[i].b + wj * c[j].b + wk * c[k].b};
}

// How far a point lies inside a convex quad of either winding (negative outside).
float Depth(const Vec2 (&p)[4], Vec2 c) {
    float area = 0;
    for (int i = 0; i < 4; ++i) area += p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y;
    float depth = 1e9f;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = p[i], d = p[(i + 1) % 4] - a;
        float side = (d.x * (c.y - a.y) - d.y * (c.x - a.x)) / d.magnitude();
        depth = std::min(depth, area > 0 ? side : -side);
    }
    return depth;
}

// Opaque corners of four colours: every pixel well inside is drawn with its plane's colour,
// none well outside, and each drawn channel lies between the corners' values (a colour step
// that overflows a channel or runs past the clamp would leave that range).
TEST_P(GradientShapeTest, CoversItsCentresWithColoursBetweenItsCorners) {
    const GradientCase& c = GetParam();
    // The fourth corner lies on the plane of the other three, as a parallelogram's must for its
    // one plane to be right everywhere.
    const Color32 colours[4] = {
        {220, 30, 40, 255}, {40, 140, 90, 255}, {60, 250, 230, 255}, {240, 140, 180, 255}};
    const Vec2 uv[4] = {};
    SoftwareRaster r;
    r.Resize(160, 120);
    DrawList list;
    list.AddQuad(nullptr, BlendMode::Alpha, c.p, uv, colours);
    const Color32 black{0, 0, 0, 255};
    r.Draw(list, black);
    int drawn = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            Vec2 centre{x + 0.5f, y + 0.5f};
            Color32 px = r.frame().At(x, y);
            const float depth = Depth(c.p, centre);
            if (depth > 0.01f) {
                ++drawn;
                EXPECT_NE(px, black) << x << "," << y;
            } else if (depth < -0.01f) {
                EXPECT_EQ(px, black) << x << "," << y;
                continue;
            }
            if (px == black) continue;
            // Well inside: the colour of its own triangle's plane (the two triangles meet on
            // the diagonal from corner 0 to corner 2), to the rounding.
            Vec2 d = c.p[2] - c.p[0];
            auto side = [&](Vec2 q) {
                return (d.x * (q.y - c.p[0].y) - d.y * (q.x - c.p[0].x)) / d.magnitude();
            };
            const float diagonal = side(centre), corner1 = side(c.p[1]);
            if (depth > 0.01f && (c.oneShape || std::fabs(diagonal) > 0.01f)) {
                bool first = c.oneShape || (diagonal > 0) == (corner1 > 0);
                auto want = first ? Interpolate(c.p, colours, 0, 1, 2, centre)
                                  : Interpolate(c.p, colours, 0, 2, 3, centre);
                EXPECT_NEAR(px.r, std::clamp(want[0], 0.0, 255.0), 1.01) << x << "," << y;
                EXPECT_NEAR(px.g, std::clamp(want[1], 0.0, 255.0), 1.01) << x << "," << y;
                EXPECT_NEAR(px.b, std::clamp(want[2], 0.0, 255.0), 1.01) << x << "," << y;
            }
            auto channel = [&](auto get) {
                int lo = 255, hi = 0;
                for (const Color32& k : colours)
                    lo = std::min<int>(lo, get(k)), hi = std::max<int>(hi, get(k));
                return std::pair{lo, hi};
            };
            auto [rl, rh] = channel([](Color32 k) { return k.r; });
            auto [gl, gh] = channel([](Color32 k) { return k.g; });
            auto [bl, bh] = channel([](Color32 k) { return k.b; });
            EXPECT_TRUE(px.r >= rl && px.r <= rh && px.g >= gl && px.g <= gh && px.b >= bl && px.b <= bh)
                << x << "," << y << ": " << int(px.r) << " " << int(px.g) << " " << int(px.b);
        }
    EXPECT_GT(drawn, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GradientShapeTest,
    ::testing::Values(
        // A tapering strip piece (drawn as two triangles) across three bands of rows.
        GradientCase{"Trapezoid", {{20.3f, 10.2f}, {40.7f, 12.9f}, {45.1f, 100.4f}, {12.6f, 95.3f}}, false},
        // A parallelogram (one shape), steep and thin like a trail's side.
        GradientCase{
            "ThinParallelogram", {{50.2f, 5.5f}, {52.9f, 5.5f}, {70.9f, 110.5f}, {68.2f, 110.5f}}, true},
        // Horizontal top and bottom edges and vertical sides, turned slightly.
        GradientCase{
            "NearlyAligned", {{80.0f, 20.0f}, {150.0f, 20.0f}, {150.4f, 60.0f}, {80.4f, 60.0f}}, true},
        // Partly off the frame on the left and the bottom.
        GradientCase{
            "OffTheFrame", {{-30.5f, 70.2f}, {60.3f, 80.9f}, {55.8f, 160.1f}, {-40.2f, 150.6f}}, false},
        // Long rows (the colour steps many pixels) and a short one at each end.
        GradientCase{"Wide", {{2.0f, 40.3f}, {158.0f, 44.1f}, {150.2f, 52.8f}, {6.1f, 50.0f}}, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
