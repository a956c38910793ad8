// Pixels read back from the software back end: where things land, what is on top, how
// textures repeat.

#include <gtest/gtest.h>

#include "platform/render/LineRenderer.h"
#include "platform/render/SortingLayers.h"
#include "tests/platform/render/RenderFixture.h"

namespace render_test {
namespace {

// Sizes are in pixels and positions in world units; world is the sprite's centre.
struct MappingCase {
    int width, height;
    Vec2 cameraPos;
    Vec2 world;
};

class CameraMappingTest : public RenderFixture, public ::testing::WithParamInterface<MappingCase> {};

// Works out the expected pixel by hand from the case, then checks it against both the drawn image
// and the camera's own conversions, so that drawing and mapping cannot drift apart.
TEST_P(CameraMappingTest, SpriteLandsOnExpectedPixel) {
    const MappingCase& c = GetParam();
    // SetUp has already made a 1280 by 720 output, so the case's size has to be applied before
    // drawing.
    renderer->Resize(c.width, c.height);
    // The whole position is replaced, so z must be given again as -10; the depth passed to
    // ScreenToWorldPoint below depends on it.
    camera->transform().SetLocalPosition({c.cameraPos.x, c.cameraPos.y, -10});
    AddSprite(Solid(kRed), c.world, 8);
    Image img = Frame();
    ASSERT_EQ(img.width, c.width);
    ASSERT_EQ(img.height, c.height);

    // The view is 640 units high whatever the output size. At 720 rows a unit is 1.125 pixels, so
    // world (200, 100) lands at column 640 + 225 = 865 and row 360 - 112.5 = 247.5. The y term is
    // subtracted because world y grows upward and image rows grow downward.
    float ppu = c.height / 640.0f;  // half height 320
    float sx = c.width / 2.0f + (c.world.x - c.cameraPos.x) * ppu;
    float sy = c.height / 2.0f - (c.world.y - c.cameraPos.y) * ppu;
    int px = static_cast<int>(sx), py = static_cast<int>(sy);
    EXPECT_EQ(img.At(px, py), kRed);
    // The sprite is 8 units across: 6 units away on each side is background.
    int off = static_cast<int>(6 * ppu) + 1;
    // At 1.125 pixels a unit the sprite reaches 4.5 pixels from its centre and off is 7, which
    // clears the edge even after the centre was cut to a whole pixel.
    EXPECT_EQ(img.At(px + off, py), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(img.At(px - off, py), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(img.At(px, py + off), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(img.At(px, py - off), (Color32{0, 0, 0, 255}));

    Vec3 s = camera->WorldToScreenPoint({c.world.x, c.world.y, 0});
    EXPECT_NEAR(s.x, sx, 1e-3);
    EXPECT_NEAR(s.y, sy, 1e-3);
    // The third value is the distance in front of the camera: 10 from z = -10 gives the plane z =
    // 0 where the sprite lies.
    Vec3 back = camera->ScreenToWorldPoint({s.x, s.y, 10});
    EXPECT_NEAR(back.x, c.world.x, 1e-3);
    EXPECT_NEAR(back.y, c.world.y, 1e-3);
    EXPECT_NEAR(back.z, 0, 1e-4);
    EXPECT_NEAR(camera->aspect(), static_cast<float>(c.width) / c.height, 1e-6);
    // The visible width follows the aspect ratio: the view's right edge is at the output's right edge.
    float halfW = 320 * camera->aspect();
    // At 1280 by 720 halfW is about 568.9 units, or 640 pixels, which added to the centre column
    // gives 1280.
    EXPECT_NEAR(camera->WorldToScreenPoint({c.cameraPos.x + halfW, c.cameraPos.y, 0}).x, c.width, 1e-2);
}

// The points stay far enough from the borders for all four background probes to fall inside the
// image; the last case is the tightest, at column 100 and row 20.
INSTANTIATE_TEST_SUITE_P(Aspects, CameraMappingTest,
                         ::testing::Values(MappingCase{1280, 720, {0, 0}, {200, 100}},     // 16:9
                                           MappingCase{960, 640, {0, 0}, {-300, -200}},    // 3:2
                                           MappingCase{1280, 720, {1000, 0}, {1400, -250}},  // camera moved
                                           MappingCase{960, 640, {500, 0}, {120, 300}}));

// The camera component stays in place and only its tag changes, so the tag alone decides whether
// there is a main camera. The sprite covers the centre, which would be red if the scene were
// drawn.
TEST_F(RenderFixture, NoMainCameraDrawsNothing) {
    camera->gameObject().SetTag("Untagged");
    AddSprite(Solid(kRed), {0, 0}, 100);
    EXPECT_EQ(Camera::main(), nullptr);
    Image img = Frame();
    EXPECT_EQ(img.At(640, 360), (Color32{0, 0, 0, 255}));
}

struct SortCase {
    const char* name;
    std::string layerA;
    int orderA;
    std::string layerB;
    int orderB;
    bool aOnTop;  // A is created first
};

class SortingTest : public RenderFixture, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortingTest, DecidesWhatIsOnTop) {
    const SortCase& c = GetParam();
    AddSprite(Solid(kRed), {0, 0}, 100, c.layerA, c.orderA);
    // At 1.125 pixels a unit A covers about columns 584 to 696 and B 606 to 718, so column 660
    // lies under both and column 590 under A alone.
    AddSprite(Solid(kBlue), {20, 0}, 100, c.layerB, c.orderB);
    Image img = Frame();
    EXPECT_EQ(img.At(640 + 20, 360), c.aOnTop ? kRed : kBlue);
    EXPECT_EQ(img.At(640 - 50, 360), kRed);  // only A covers this point
}

// In the first two cases the orders point the opposite way to the layers, so they pass only if the
// layer is compared before the order. On a full tie the sprite created later is on top. The names
// become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortingTest,
    ::testing::Values(SortCase{"LaterLayerWins", "Hero", 0, "Blocks", 10, true},
                      SortCase{"EarlierLayerLoses", "Background", 5, "Items", -5, false},
                      SortCase{"HigherOrderWins", "Items", 2, "Items", 1, true},
                      SortCase{"NegativeOrderBehind", "Hero", -1, "Hero", 0, false},
                      SortCase{"TieGoesToCreation", "Default", 0, "Default", 0, false},
                      SortCase{"UnknownLayerIsDefault", "NoSuchLayer", 1, "Default", 0, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RenderFixture, SceneDefinedLayerOrder) {
    // Red is created first, so creation order alone would put blue on top; red wins only through
    // the new layer order.
    SortingLayers::Set({"Top", "Bottom"});  // reversed meaning: "Bottom" draws last
    AddSprite(Solid(kRed), {0, 0}, 100, "Bottom");
    AddSprite(Solid(kBlue), {0, 0}, 100, "Top");
    EXPECT_EQ(Frame().At(640, 360), kRed);
    // The layer list is shared by the whole program rather than held by the host, so it must be
    // put back for later tests. The check above does not return on failure, so this line is still
    // reached.
    SortingLayers::Set(SortingLayers::DefaultNames());
}

// A block stretched over c cells with RepeatX c shows its tile c times; without the
// parameter the tile is stretched once across.
struct RepeatCase {
    // Stretches a block 64 pixels wide, so a scale of 3 makes it 192.
    float scale;
    float repeat;  // 0: parameter not set
    // Serves for blue as well, since each tile holds one band of either colour.
    int redRuns;
};

class TextureRepeatTest : public RenderFixture, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(TextureRepeatTest, PatternRepeats) {
    const RepeatCase& c = GetParam();
    renderer->Resize(960, 640);  // one pixel per world unit
    // One texel per pixel, so run lengths are exact.
    SpriteRenderer& sr = AddSprite(Bands({kRed, kBlue}, 64, 64), {0, 0}, 64);
    sr.transform().SetLocalScale({c.scale, 1, 1});
    if (c.repeat > 0) sr.material().SetFloat("RepeatX", c.repeat);
    Image img = Frame();
    // The widest block is 7 * 64 = 448 pixels, so the whole pattern fits in the row. The
    // background on both sides forms runs of its own, which neither count includes.
    auto runs = Runs(img, 320, 0, 960);
    EXPECT_EQ(CountRuns(runs, kRed), c.redRuns);
    EXPECT_EQ(CountRuns(runs, kBlue), c.redRuns);
    // Every whole tile is 64 pixels: 32 red then 32 blue.
    for (auto& [color, len] : runs) {
        if (color != kRed) continue;
        // At scale 3 without the parameter one tile spans 192 pixels and its red half 96; with it,
        // each of three tiles keeps a red run of 32.
        EXPECT_NEAR(len, c.repeat > 0 ? 32 : 32 * c.scale, 0.5) << "scale " << c.scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextureRepeatTest,
                         ::testing::Values(RepeatCase{1, 1, 1}, RepeatCase{3, 3, 3}, RepeatCase{5, 5, 5},
                                           RepeatCase{7, 7, 7}, RepeatCase{3, 0, 1}));

TEST_F(RenderFixture, RepeatYTilesUpward) {
    renderer->Resize(960, 640);
    auto tex = Texture::Create(16, 16);
    tex->filterMode = FilterMode::Point;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tex->mutablePixels()[y * 16 + x] = y < 8 ? kGreen : kBlue;
    tex->Apply();
    SpriteRenderer& sr = AddSprite(tex, {0, 0}, 64);
    sr.transform().SetLocalScale({1, 4, 1});
    // The block is 256 pixels high and holds four tiles of 64, each half green and half blue.
    sr.material().SetFloat("RepeatY", 4);
    Image img = Frame();
    int green = 0;
    // Counts the rows where green begins, going down the centre column. The blue halves keep the
    // green ones apart, so each tile adds one; the test for row 0 avoids reading above the image.
    for (int y = 0; y < 640; ++y)
        if (img.At(480, y) == kGreen && (y == 0 || img.At(480, y - 1) != kGreen)) ++green;
    EXPECT_EQ(green, 4);
}

TEST_F(RenderFixture, FractionalRepeatCutsTheLastTile) {
    renderer->Resize(960, 640);
    SpriteRenderer& sr = AddSprite(Bands({kRed, kBlue}, 16, 16), {0, 0}, 64);
    // The block is 144 pixels wide: two tiles of 64 and 16 pixels of a third, less than the 32 its
    // red half would take.
    sr.transform().SetLocalScale({2.25f, 1, 1});
    sr.material().SetFloat("RepeatX", 2.25f);
    auto runs = Runs(Frame(), 320, 0, 960);
    // Two whole tiles and a quarter tile that shows only red.
    EXPECT_EQ(CountRuns(runs, kRed), 3);
    EXPECT_EQ(CountRuns(runs, kBlue), 2);
}

TEST_F(RenderFixture, FlipXMirrorsThePicture) {
    renderer->Resize(960, 640);
    SpriteRenderer& sr = AddSprite(Bands({kRed, kBlue}, 16, 16), {0, 0}, 64);
    Image plain = Frame();
    // The sprite covers columns 448 to 511, so 16 pixels either side of the centre is the middle
    // of a band.
    EXPECT_EQ(plain.At(480 - 16, 320), kRed);
    sr.flipX = true;
    Image flipped = Frame();
    EXPECT_EQ(flipped.At(480 - 16, 320), kBlue);
    EXPECT_EQ(flipped.At(480 + 16, 320), kRed);
}

TEST_F(RenderFixture, ColourAlphaBlendsOverBackground) {
    camera->backgroundColor = Color::Hex(0x000000);
    SpriteRenderer& sr = AddSprite(Solid({255, 255, 255, 255}), {0, 0}, 100);
    // White times this tint is pure red at half alpha, so over black the red channel comes to
    // about 127.5; the tolerance leaves room for rounding.
    sr.color = {1, 0, 0, 0.5f};
    Color32 c = Frame().At(640, 360);
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
}

// A line whose texture scale is c shows the texture c times along its length.
TEST_F(RenderFixture, LineTextureScaleRepeatsAlongTheLine) {
    renderer->Resize(960, 640);
    for (int c : {1, 4, 10}) {
        GameObject& o = host.scene().CreateObject("line");
        auto& lr = o.AddComponent<LineRenderer>();
        // The line runs from column 80 to 880, inside the range read below. If the texture started
        // afresh at the middle point, scale 1 would show two red runs instead of one.
        lr.SetPositions({{-400, 0, 0}, {0, 0, 0}, {400, 0, 0}});  // a middle point: tiles cross it
        lr.SetWidth(20);
        lr.texture = Bands({kRed, kBlue}, 16, 4);
        lr.textureScale = {static_cast<float>(c), 1};
        auto runs = Runs(Frame(), 320, 70, 890);
        EXPECT_EQ(CountRuns(runs, kRed), c) << "scale " << c;
        EXPECT_EQ(CountRuns(runs, kBlue), c) << "scale " << c;
        // 10 pixels above the centre line is inside (width 20 is 10 each side); 12 is outside.
        Image img = Frame();
        EXPECT_NE(img.At(480, 320 - 9), (Color32{0, 0, 0, 255}));
        EXPECT_EQ(img.At(480, 320 - 12), (Color32{0, 0, 0, 255}));
        // The next round's line lies in the same place, so this one must be gone first. No host
        // frame runs here, so the removal is flushed by hand.
        Destroy(o);
        host.scene().FlushDestroyed();
    }
}

TEST_F(RenderFixture, LineInLocalSpaceFollowsItsObject) {
    renderer->Resize(960, 640);
    GameObject& o = host.scene().CreateObject("path");
    o.transform().SetLocalPosition({200, 100, 0});
    auto& lr = o.AddComponent<LineRenderer>();
    // The points are now offsets from the object, so the line covers columns 630 to 730 at row
    // 220. Taken as world positions they would cross the image centre, which is checked to be
    // empty.
    lr.useWorldSpace = false;
    lr.SetPositions({{-50, 0, 0}, {50, 0, 0}});
    lr.SetWidth(10);
    lr.SetColor(Color::Hex(0x00ff00));
    Image img = Frame();
    EXPECT_EQ(img.At(480 + 200, 320 - 100), kGreen);
    EXPECT_EQ(img.At(480, 320), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace render_test
