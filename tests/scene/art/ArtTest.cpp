// The procedural art: distinct skins, smooth edges, tiles that repeat without a seam, sizes
// that do not depend on the pixel density, and the showcase scene drawing all of it.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/Host.h"
#include "platform/render/Renderer.h"
#include "scene/Showcase.h"
#include "scene/art/Art.h"

namespace {

using platform::Color32;
using platform::Texture;
using scene::Art;

// Adds up four absolute differences, red, green, blue and alpha, so the result runs from 0 to
// 1020. Opaque white against a clear texel gives 3 * 255 for the colours and 255 for the coverage,
// the full 1020.
float Diff(Color32 a, Color32 b) {
    // Colour weighted by coverage, so that transparent texels count as nothing.
    auto ch = [](uint8_t c, uint8_t alpha) { return c * alpha / 255.0f; };
    return std::fabs(ch(a.r, a.a) - ch(b.r, b.a)) + std::fabs(ch(a.g, a.a) - ch(b.g, b.a)) +
           std::fabs(ch(a.b, a.a) - ch(b.b, b.a)) + std::fabs(static_cast<float>(a.a) - b.a);
}

// Averages over the height, so tiles of different heights can share one limit. The two columns
// need not be neighbours: the seam test passes the last and the first.
float ColumnDiff(const Texture& t, int x0, int x1) {
    float d = 0;
    for (int y = 0; y < t.height(); ++y) d += Diff(t.GetPixel(x0, y), t.GetPixel(x1, y));
    return d / t.height();
}

float RowDiff(const Texture& t, int y0, int y1) {
    float d = 0;
    for (int x = 0; x < t.width(); ++x) d += Diff(t.GetPixel(x, y0), t.GetPixel(x, y1));
    return d / t.width();
}

TEST(ArtTest, BallSkinsLookDistinct) {
    Art::Prepare(720.0f / 640.0f);
    const Art& art = Art::Get();
    ASSERT_GE(art.ballCount(), 6);
    for (int i = 0; i < art.ballCount(); ++i)
        for (int j = i + 1; j < art.ballCount(); ++j) {
            const Texture& a = *art.ball(i)->texture();
            const Texture& b = *art.ball(j)->texture();
            float d = 0;
            // Both pictures are walked with the first one's size, so the skins must have equally
            // large textures. Corners that are clear in both add 0 and pull the average down.
            for (size_t k = 0; k < a.pixels().size(); ++k) d += Diff(a.pixels()[k], b.pixels()[k]);
            EXPECT_GT(d / a.pixels().size(), 25) << "skins " << i << " and " << j << " look alike";
        }
    // Indexes wrap in both directions: with 6 skins, 8 gives skin 2 and -1 gives skin 5. The %
    // operator alone would leave -1 negative.
    EXPECT_EQ(art.ball(art.ballCount() + 2), art.ball(2));  // any index picks a skin
    EXPECT_EQ(art.ball(-1), art.ball(art.ballCount() - 1));
}

TEST(ArtTest, BallEdgeIsSmoothAndCornersClear) {
    Art::Prepare(720.0f / 640.0f);
    const Texture& t = *Art::Get().ball(0)->texture();
    int n = t.width();
    EXPECT_EQ(t.GetPixel(0, 0).a, 0);
    EXPECT_EQ(t.GetPixel(n - 1, n - 1).a, 0);
    EXPECT_EQ(t.GetPixel(n / 2, n / 2).a, 255);
    int partial = 0;
    for (const Color32& c : t.pixels()) partial += c.a > 0 && c.a < 255;
    // The rim's one-pixel ramp: on the order of the circumference in partly covered texels.
    EXPECT_GT(partial, static_cast<int>(3.0f * n * 0.8f));
    // For a texture 100 texels wide the limits are 240 and 960, against a circumference of about
    // 314. A hard edge falls below the first, and a rim blurred over many texels passes the
    // second.
    EXPECT_LT(partial, static_cast<int>(3.2f * n * 3));
}

TEST(ArtTest, RepeatingTilesHaveNoSeam) {
    Art::Prepare(720.0f / 640.0f);
    const Art& art = Art::Get();
    // The flags name the directions a tile repeats in. The goal line repeats only vertically, so
    // its left and right edges are not compared.
    struct Tile {
        const char* name;
        const Texture* tex;
        bool x, y;
    } tiles[] = {{"block", art.blockTile()->texture().get(), true, true},
                 {"background", art.backgroundTile()->texture().get(), true, true},
                 {"goal line", art.goalLine()->texture().get(), false, true}};
    for (const Tile& t : tiles) {
        int w = t.tex->width(), h = t.tex->height();
        if (t.x) {
            // Stepping across the repeat boundary changes no more than stepping inside the tile.
            float worst = 0;
            // The largest step between neighbouring columns sets the limit for the seam, so a busy
            // tile may differ more there than a plain one. A flat tile has a worst step of 0 and
            // still gets a slack of 1.
            for (int x = 0; x + 1 < w; ++x) worst = std::max(worst, ColumnDiff(*t.tex, x, x + 1));
            EXPECT_LE(ColumnDiff(*t.tex, w - 1, 0), worst + 1) << t.name;
        }
        if (t.y) {
            float worst = 0;
            for (int y = 0; y + 1 < h; ++y) worst = std::max(worst, RowDiff(*t.tex, y, y + 1));
            EXPECT_LE(RowDiff(*t.tex, h - 1, 0), worst + 1) << t.name;
        }
    }
}

TEST(ArtTest, WorldSizesDoNotDependOnDensity) {
    for (float ppu : {720.0f / 640.0f, 1080.0f / 640.0f}) {
        Art::Prepare(ppu);
        const Art& art = Art::Get();
        // Rounding to whole texels can move a size by half a texel, which is 0.44 units at 1.125
        // texels per unit and so within the 0.6 allowed.
        EXPECT_NEAR(art.ball(0)->size().x, Art::kBall, 0.6f) << ppu;
        EXPECT_FLOAT_EQ(art.blockTile()->size().x, Art::kCell) << ppu;
        EXPECT_FLOAT_EQ(art.floorSpike()->size().y, Art::kCell) << ppu;
        EXPECT_FLOAT_EQ(art.backgroundTile()->size().x, Art::kBackground) << ppu;
        EXPECT_NEAR(art.blockTile()->texture()->width(), Art::kCell * ppu, 0.5f) << ppu;
        EXPECT_GE(art.particleCount(), 3);
        EXPECT_NE(art.floorSpike(false)->texture(), art.floorSpike(true)->texture());
        EXPECT_NE(art.floorSpike()->texture(), art.ceilingSpike()->texture());
    }
    Art::Prepare(720.0f / 640.0f);
}

TEST(ShowcaseTest, DrawsAFullBusyFrame) {
    platform::Host host;
    auto& renderer = host.AddService<platform::Renderer>();
    // The density comes from the renderer's height, so the renderer is added first, and the art is
    // ready before the scene that draws it is loaded.
    Art::Prepare(renderer.height() / 640.0f);
    host.scene().Register(scene::kShowcaseSceneIndex, "Showcase", scene::BuildShowcaseScene);
    host.scene().LoadScene(scene::kShowcaseSceneIndex);
    for (int i = 0; i < 30; ++i) host.RunFrame();
    EXPECT_GT(renderer.stats().drawables, 40u);
    platform::Image img = renderer.ReadPixels();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    std::set<uint32_t> colours;
    // Packs a pixel into one number without its alpha, so that (255, 46, 126) becomes 0xff2e7e and
    // the set counts distinct colours only.
    for (const Color32& c : img.pixels) colours.insert((c.r << 16) | (c.g << 8) | c.b);
    EXPECT_GT(colours.size(), 2000u);  // gradients, glows and anti-aliased edges
}

}  // namespace
