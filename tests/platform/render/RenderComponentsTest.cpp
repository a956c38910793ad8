// Trails, particles, text, screenshots: behaviour over frames on the virtual clock.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/ParticleSystem.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace render_test {
namespace {

// Runs render components for a counted number of frames, or steps a particle system by hand with
// Simulate, then checks their counts or the pixels they leave. The picture is 1280 by 720 and
// shows 640 units of height, so one unit is 1.125 pixels and the world's origin falls on pixel
// (640, 360). The trail tests reckon with 60 frames a second, while the particle tests turn
// playOnAwake off, so that a system emits only when told to.
TEST(RendererChoice, SoftwareOpenGlIsToldFromTheRendererString) {
    const struct {
        const char* gl;
        bool software;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"softpipe", true},
                 {"Google SwiftShader", true},
                 {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
                 {"Mesa X11 Software Rasterizer", true},
                 {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                 {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
                 {"", false}};
    // The AMD string names LLVM too, so that word alone must not count as software; an empty
    // string is not taken for software either.
    for (const auto& c : cases) EXPECT_EQ(platform::IsSoftwareGl(c.gl), c.software) << c.gl;
}

TEST_F(RenderFixture, TrailRecordsThePathAndForgetsOldPoints) {
    GameObject& o = host.scene().CreateObject("hero");
    auto& tr = o.AddComponent<TrailRenderer>();
    tr.time = 0.5f;
    // The loop moves 10 units a frame, well over this distance, so each of its frames can add a
    // point.
    tr.minVertexDistance = 1;
    tr.startWidth = 20;
    tr.startColor = Color::Hex(0x00ff00);
    tr.endColor = Color::Hex(0x00ff00);
    for (int i = 0; i < 20; ++i) {
        o.transform().SetLocalPosition({-300.0f + i * 10, 0, 0});
        host.RunFrame();
    }
    // 60 fps, 0.5 s: about 30 frames of path, all 20 still there.
    EXPECT_GE(tr.positionCount(), 19);
    Image img = renderer->ReadPixels();
    float ppu = 720 / 640.0f;
    // The object passed x = -200 at i = 10, and that point falls on column 640 - 225 = 415.
    EXPECT_EQ(img.At(static_cast<int>(640 + (-200) * ppu), 360), kGreen);

    // Standing still for a second: every point ages out but the last.
    for (int i = 0; i < 60; ++i) host.RunFrame();
    EXPECT_LE(tr.positionCount(), 1);

    tr.emitting = false;
    host.RunFrame();
    tr.Clear();
    EXPECT_EQ(tr.positionCount(), 0);
}

// A respawn or a warp moves a ball across the level in one frame: the trail starts afresh
// there instead of drawing a slab over the gap.
TEST_F(RenderFixture, TrailStartsAfreshAfterAJump) {
    GameObject& o = host.scene().CreateObject("hero");
    auto& tr = o.AddComponent<TrailRenderer>();
    // Long enough that no point ages out in these 11 frames, so only the jump can bring the count
    // down to 1.
    tr.time = 2;
    tr.startWidth = 20;
    tr.startColor = tr.endColor = Color::Hex(0x00ff00);
    for (int i = 0; i < 10; ++i) {
        o.transform().SetLocalPosition({-400.0f + i * 10, 0, 0});
        host.RunFrame();
    }
    ASSERT_GE(tr.positionCount(), 9);
    o.transform().SetLocalPosition({300, 0, 0});
    host.RunFrame();
    EXPECT_EQ(tr.positionCount(), 1);
    Image img = renderer->ReadPixels();
    float ppu = 720 / 640.0f;
    EXPECT_NE(img.At(static_cast<int>(640 + 0 * ppu), 360), kGreen);  // the gap's middle
}

TEST_F(RenderFixture, InstantiatedTrailStartsEmpty) {
    GameObject& o = host.scene().CreateObject("hero");
    auto& tr = o.AddComponent<TrailRenderer>();
    for (int i = 0; i < 5; ++i) {
        o.transform().SetLocalPosition({i * 10.0f, 0, 0});
        host.RunFrame();
    }
    ASSERT_GT(tr.positionCount(), 1);
    GameObject& copy = Instantiate(o);
    // Read before another frame runs, so points copied from the original would show up here.
    EXPECT_EQ(copy.GetComponent<TrailRenderer>()->positionCount(), 0);
}

TEST_F(RenderFixture, ParticlesLiveTheirLifetimeAndFall) {
    GameObject& o = host.scene().CreateObject("blood");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.startLifetime = 0.5f;
    ps.startSpeed = 0;
    ps.gravity = {0, -100};
    ps.Emit(10);
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_FALSE(ps.isPlaying());
    // One step of 0.25 s: the speed becomes -25 first and then moves the particle by -25 * 0.25 =
    // -6.25, where the exact fall would be -3.125.
    ps.Simulate(0.25f);
    ASSERT_EQ(ps.particleCount(), 10);
    EXPECT_NEAR(ps.particles()[0].position.y, -100 * 0.25f * 0.25f, 1e-3);  // semi-implicit Euler
    ps.Simulate(0.3f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderFixture, ParticleEmissionRateAndDuration) {
    GameObject& o = host.scene().CreateObject("fx");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 1;
    ps.emissionRate = 30;
    ps.startLifetime = 10;
    ps.Play();
    // Two seconds of steps against a duration of one: emission ends after about 30 particles, and
    // their lifetime of 10 s keeps them all, so the system is alive though no longer playing.
    for (int i = 0; i < 120; ++i) ps.Simulate(1 / 60.0f);
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isAlive());
    ps.Clear();
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(RenderFixture, ParticlesAreReproducibleForASeed) {
    // Each run builds a new system and seeds it before Emit, so equal seeds must give exactly
    // equal positions even with other systems in the scene.
    auto run = [&](uint32_t seed) {
        GameObject& o = host.scene().CreateObject("fx");
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.randomSeed = seed;
        ps.playOnAwake = false;
        ps.startSpeed = {50, 150};
        ps.shapeAngle = 180;
        ps.Emit(5);
        ps.Simulate(0.1f);
        std::vector<Vec2> out;
        for (auto& p : ps.particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(RenderFixture, ParticlesAreDrawnWithColourOverLife) {
    GameObject& o = host.scene().CreateObject("fx");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.startSpeed = 0;
    ps.startSize = 40;
    ps.startLifetime = 1;
    ps.sprite = Sprite::Create(Solid({255, 255, 255, 255}), 1);
    ps.colorStart = Color::Hex(0xff0000);
    ps.colorEnd = Color::Hex(0x0000ff);
    ps.Emit(1);
    EXPECT_EQ(Frame().At(640, 360), kRed);
    // Stops just short of the 1 s lifetime: the colour is 99.9% of the way to blue, and the
    // particle still exists to be drawn.
    ps.Simulate(0.999f);
    Color32 late = Frame().At(640, 360);
    EXPECT_LT(late.r, 5);
    EXPECT_GT(late.b, 250);
}

TEST_F(RenderFixture, TextIsDrawnAtItsPosition) {
    ASSERT_TRUE(renderer->text().ok()) << "DejaVu Sans is missing (fonts-dejavu-core)";
    GameObject& o = host.scene().CreateObject("label");
    o.transform().SetLocalPosition({-200, 0, 0});
    auto& t = o.AddComponent<TextRenderer>();
    t.text = "HELLO";
    t.fontSize = 60;
    t.color = Color::Hex(0x00ff00);
    Image img = Frame();
    int lit = 0, litRight = 0;
    for (int y = 300; y < 420; ++y)
        for (int x = 0; x < 1280; ++x) {
            // Only nearly full green counts, which leaves out the soft edges of the letters. The
            // label is placed at column 415, and no part of it may reach column 640.
            if (img.At(x, y).g > 200) (x < 640 ? lit : litRight)++;
        }
    EXPECT_GT(lit, 500);
    EXPECT_EQ(litRight, 0);
    // The same string is drawn from the cache.
    Frame();
    EXPECT_EQ(renderer->text().size(), 1u);
}

TEST_F(RenderFixture, ScreenshotOfAChosenFrame) {
    auto file = std::filesystem::temp_directory_path() / "ticles_render_shot.png";
    // A file left by an earlier run would break the check that nothing is written too soon.
    std::filesystem::remove(file);
    AddSprite(Solid(kRed), {0, 0}, 100);
    // The frame number counts from 0, so 2 means the third RunFrame: the first two leave no file,
    // and the third has written it by the time it returns.
    renderer->RequestScreenshot(file.string(), 2);
    host.RunFrame();
    host.RunFrame();
    EXPECT_FALSE(std::filesystem::exists(file));
    host.RunFrame();
    EXPECT_TRUE(renderer->screenshotWritten());
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
}

TEST_F(RenderFixture, ScreenshotToAnUnwritablePlaceFailsCleanly) {
    renderer->RequestScreenshot("/nonexistent-dir/shot.png", 0);
    // The frame must still finish normally when the folder does not exist; the failure is read
    // from screenshotWritten.
    host.RunFrame();
    EXPECT_FALSE(renderer->screenshotWritten());
}

TEST_F(RenderFixture, DisabledRendererIsNotDrawn) {
    SpriteRenderer& sr = AddSprite(Solid(kRed), {0, 0}, 100);
    sr.SetEnabled(false);
    EXPECT_EQ(Frame().At(640, 360), (Color32{0, 0, 0, 255}));
    sr.SetEnabled(true);
    EXPECT_EQ(Frame().At(640, 360), kRed);
    // The component itself is enabled again by now, so only its inactive object can hide it.
    sr.gameObject().SetActive(false);
    EXPECT_EQ(Frame().At(640, 360), (Color32{0, 0, 0, 255}));
}

TEST_F(RenderFixture, MaterialIsPerRendererAfterInstantiate) {
    SpriteRenderer& sr = AddSprite(Solid(kRed), {0, 0}, 64);
    sr.material().SetFloat("RepeatX", 2);
    GameObject& copy = Instantiate(sr.gameObject());
    auto* csr = copy.GetComponent<SpriteRenderer>();
    EXPECT_FLOAT_EQ(csr->material().GetFloat("RepeatX"), 2);
    // The copy took over the value 2 but has a material of its own: setting 5 here must leave the
    // original at 2.
    csr->material().SetFloat("RepeatX", 5);
    EXPECT_FLOAT_EQ(sr.material().GetFloat("RepeatX"), 2);
    EXPECT_GT(csr->creationIndex(), sr.creationIndex());
    EXPECT_FALSE(sr.material().HasFloat("RepeatY"));
    EXPECT_FLOAT_EQ(sr.material().GetFloat("RepeatY", 1), 1);
}

}  // namespace
}  // namespace render_test
