// The typical frame of the render benchmark against a reference picture made before the
// rasteriser's fast paths: speed work may move a channel by at most 2/255 anywhere.
// TICLES_UPDATE_GOLDEN=1 writes the reference anew (only for an intended change of the picture).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bench/render/TypicalFrame.h"
#include "platform/render/Image.h"

namespace {

using platform::Color32;
using platform::Image;

const std::string kGolden = std::string(TICLES_SOURCE_DIR) + "/tests/golden/typical-frame-1280x720.png";

TEST(GoldenFrame, TypicalFrameMatchesReferenceWithinTwoLevels) {
    Image frame = bench::RenderTypicalFrame();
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

}  // namespace
