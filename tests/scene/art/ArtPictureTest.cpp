// The art as a player sees it: lone particles drawn over the background, and the glow scaled
// up as the background's nebulae are. Each check crops the frame around one sprite.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "scene/art/Art.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

using platform::Color32;
using platform::Image;
using render_test::RenderFixture;
using scene::Art;

class ArtPictureTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Art::Prepare(720.0f / 640.0f);
        camera->backgroundColor = platform::Color::Hex(0x0d0a26);
    }
    platform::SpriteRenderer& Place(std::shared_ptr<platform::Sprite> sprite, platform::Vec2 at,
                                    float scale) {
        platform::GameObject& o = host.scene().CreateObject("sprite");
        o.transform().SetLocalPosition(at);
        o.transform().SetLocalScale({scale, scale, 1});
        auto& sr = o.AddComponent<platform::SpriteRenderer>();
        sr.sprite = std::move(sprite);
        return sr;
    }
    // Screen pixel of a world point (camera at the origin, 720 rows for 640 units).
    static int Px(float x) { return static_cast<int>(640 + x * 1.125f); }
    static int Py(float y) { return static_cast<int>(360 - y * 1.125f); }
};

// The worst difference from the background over the square ring `inset` pixels inside the
// sprite's screen square (half side `half`, centred on (cx, cy)).
int RingDifference(const Image& img, int cx, int cy, int half, int inset, Color32 bg) {
    int worst = 0;
    int r = half - inset;
    for (int i = -r; i <= r; ++i)
        for (auto [x, y] :
             {std::pair{cx + i, cy - r}, {cx + i, cy + r}, {cx - r, cy + i}, {cx + r, cy + i}}) {
            Color32 c = img.At(x, y);
            worst = std::max({worst, std::abs(c.r - bg.r), std::abs(c.g - bg.g), std::abs(c.b - bg.b)});
        }
    return worst;
}

TEST_F(ArtPictureTest, LoneParticlesShowNoSquareAroundThem) {
    // As a prop shows them: 1.6 times the particle's size, the scale that made the square plain.
    const Art& art = Art::Get();
    for (int i = 0; i < art.particleCount(); ++i) Place(art.particle(i), {-300.0f + 200.0f * i, 0}, 1.6f);
    Image img = Frame();
    const Color32 bg = Color32::From(camera->backgroundColor);
    const int half = static_cast<int>(Art::kParticle * 1.6f * 1.125f * 0.5f);
    for (int i = 0; i < art.particleCount(); ++i) {
        int cx = Px(-300.0f + 200.0f * i), cy = Py(0);
        // Just outside the square the picture is the background, and just inside it no step
        // shows...
        EXPECT_EQ(RingDifference(img, cx, cy, half, -1, bg), 0) << "particle " << i;
        EXPECT_LE(RingDifference(img, cx, cy, half, 1, bg), 4) << "particle " << i;
        // ...while the particle itself is there.
        int strongest = 0;
        for (int inset = 2; inset < half; ++inset)
            strongest = std::max(strongest, RingDifference(img, cx, cy, half, inset, bg));
        EXPECT_GT(strongest, 100) << "particle " << i;
    }
}

TEST_F(ArtPictureTest, ScaledGlowIsSmoothNotBlocky) {
    // Ten times up, as the background's nebulae draw it.
    Place(Art::Get().glow(), {0, 0}, 10);
    Image img = Frame();
    const int cy = Py(0);
    // Along a row from the centre outwards: no run of equal pixels as long as a texel, and
    // no jump between neighbours.
    int longestRun = 1, run = 1, biggestStep = 0;
    for (int x = Px(0) + 1; x < Px(140); ++x) {
        Color32 a = img.At(x - 1, cy), b = img.At(x, cy);
        run = a == b ? run + 1 : 1;
        longestRun = std::max(longestRun, run);
        biggestStep = std::max({biggestStep, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    EXPECT_LE(longestRun, 6);  // nearest sampling: runs of a whole texel, 11 pixels
    EXPECT_LE(biggestStep, 3);
}

}  // namespace
