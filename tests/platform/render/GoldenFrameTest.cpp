// The typical frame of the render benchmark against a reference picture made before the
// rasteriser's fast paths: speed work may move a channel by at most 2/255 anywhere.
// TICLES_UPDATE_GOLDEN=1 writes the reference anew (only for an intended change of the picture;
// then `zopflipng -m -y FILE FILE` keeps it small).
//
// The reference holds the left half of the frame: every kind of drawing (text, trails, lines,
// particles, sprites) is there and it crosses every row, and the whole frame would make a
// 570 kB file even after the best lossless recompression.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bench/render/TypicalFrame.h"
#include "platform/core/Host.h"
#include "platform/render/DrawList.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareRaster.h"

namespace {

using platform::Color32;
using platform::Image;

const std::string kGolden = std::string(TICLES_SOURCE_DIR) + "/tests/golden/typical-frame-1280x720.png";
constexpr int kKeptWidth = 640;  // columns 0 to 639 of the 1280

Image LeftColumns(const Image& frame, int width) {
    Image out;
    out.width = width;
    out.height = frame.height;
    out.pixels.reserve(static_cast<size_t>(width) * frame.height);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < width; ++x) out.pixels.push_back(frame.At(x, y));
    return out;
}

TEST(GoldenFrame, TypicalFrameMatchesReferenceWithinTwoLevels) {
    Image full = bench::RenderTypicalFrame();
    ASSERT_EQ(full.width, 1280);
    Image frame = LeftColumns(full, kKeptWidth);
    if (std::getenv("TICLES_UPDATE_GOLDEN")) {
        ASSERT_TRUE(frame.SavePng(kGolden));
        GTEST_SKIP() << "wrote " << kGolden;
    }
    Image golden;
    std::string error;
    ASSERT_TRUE(Image::LoadPng(kGolden, golden, error)) << error;
    ASSERT_EQ(frame.width, golden.width);
    ASSERT_EQ(frame.height, golden.height);
    int worst = 0, worstX = 0, worstY = 0, over = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            Color32 a = frame.At(x, y), b = golden.At(x, y);
            int d = std::max(
                {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            over += d > 2;
            if (d > worst) worst = d, worstX = x, worstY = y;
        }
    EXPECT_LE(worst, 2) << over << " pixels differ by more than 2/255; the worst by " << worst << " at ("
                        << worstX << ", " << worstY << ")";
}

// Bands drawn on several threads, in whatever order they finish, give the pixels one thread
// gives, to the bit; the lane counts include ones that do not divide the bands evenly.
TEST(GoldenFrame, EveryLaneCountDrawsTheSamePixels) {
    platform::Host host;
    bench::RunTypicalFrame(host);
    const platform::DrawList& list = host.GetService<platform::Renderer>()->drawList();
    const Color32 background{0, 0, 0, 255};
    platform::SoftwareRaster one;
    one.SetLanes(1);
    one.Resize(1280, 720);
    one.Draw(list, background);
    ASSERT_EQ(one.lanes(), 1);
    for (int lanes : {2, 3, 8}) {
        platform::SoftwareRaster many;
        many.SetLanes(lanes);
        many.Resize(1280, 720);
        for (int frame = 0; frame < 3; ++frame) many.Draw(list, background);
        EXPECT_TRUE(many.frame().pixels == one.frame().pixels) << lanes << " lanes";
    }
}

}  // namespace
