/*
 * Builds a fixed, busy scene and runs it through an offscreen renderer, for callers that want its
 * draw list or its pixels. RunTypicalFrame adds the renderer, prepares the art, registers
 * BuildTypicalFrame as the builder of scene 0, loads that scene and runs the frames;
 * RenderTypicalFrame does this on a host of its own and reads the picture back. The camera and the
 * runners advance at the same speed and the rest of the scene hangs from the camera, so the view
 * stays equally full while the trails keep moving. Positions come from loop counters rather than
 * random numbers, which keeps the layout the same from run to run.
 */
#include "bench/render/TypicalFrame.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "scene/art/Art.h"

namespace bench {

namespace {

using namespace platform;
using scene::Art;

// Runs right at a steady speed, bobbing, so trails keep changing.
class Runner final : public ComponentT<Runner> {
public:
    // Elapsed seconds plus a starting offset that staggers the runners. sin(phase * 3) completes a
    // swing in about 2.1 s.
    float phase = 0;
    void Update() override {
        phase += Time::deltaTime();
        Vec3 p = transform().position();
        // x builds up from frame to frame, but y is computed afresh from the phase, so a runner's
        // starting height has no effect after its first update.
        transform().SetPosition({p.x + 200 * Time::deltaTime(), std::sin(phase * 3) * 150, 0});
    }
};

// Keeps the camera on the runners.
class Follow final : public ComponentT<Follow> {
public:
    // The 200 must equal the speed in Runner, or the runners would drift out of view.
    void LateUpdate() override { transform().Translate({200 * Time::deltaTime(), 0, 0}); }
};

// The position is relative to the parent. The renderer is returned so that callers can go on to
// scale the sprite or set its material.
SpriteRenderer& AddSprite(Scene& s, std::shared_ptr<Sprite> sprite, Vec2 pos, const char* layer,
                          Transform* parent) {
    GameObject& o = s.CreateObject("s", parent);
    o.transform().SetLocalPosition(pos);
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.sprite = std::move(sprite);
    sr.sortingLayerName = layer;
    return sr;
}

}  // namespace

// Parts are left out in two ways: background, blocks and ticles are not created without their bit,
// while trails, lines, emitters and labels are created but disabled. Camera, spikes, goal lines
// and balls are there whatever the mask.
void BuildTypicalFrame(Host& host, int mask) {
    Scene& s = host.scene();
    const Art& art = Art::Get();
    GameObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.AddComponent<Follow>();
    // Everything but the runners moves with the camera so the frame stays equally busy.
    Transform* world = &cam.transform();
    int sprites = 0;
    if (mask & kBackground) {
        SpriteRenderer& bg = AddSprite(s, art.backgroundTile(), {0, 0}, "Background", world);
        bg.transform().SetLocalScale({5, 3, 1});
        // The repeat counts equal the scale above, so the tile repeats 5 x 3 times instead of
        // being stretched; change them together.
        bg.material().SetFloat("RepeatX", 5);
        bg.material().SetFloat("RepeatY", 3);
    }
    // Counted even when the background is left out, so that its bit does not alter the number of
    // ticles below.
    ++sprites;
    // Floor and ceiling rows and some pieces: 120 cells.
    for (int i = 0; i < 120; ++i) {
        int row = i / 20, col = i % 20;
        // Rows 0 and 1 are the floor at -288 and -224, rows 2 and 3 the ceiling at 288 and 224,
        // and rows 4 and 5 the loose pieces at -96 and 96.
        float y =
            row < 2 ? -288.0f + row * 64 : (row < 4 ? 288.0f - (row - 2) * 64 : -96.0f + (row - 4) * 192);
        float x = -608.0f + col * 64 + (row >= 4 ? (col % 3) * 17 : 0);
        // The loose rows keep only their even columns, so 80 + 20 = 100 of the 120 cells become
        // sprites.
        if ((row >= 4 && col % 2) || !(mask & kBlocks)) continue;
        AddSprite(s, art.blockTile(), {x, y}, "Blocks", world);
        ++sprites;
    }
    for (int i = 0; i < 30; ++i, ++sprites)
        AddSprite(s, art.floorSpike(i % 7 == 0), {-560.0f + i * 38, i % 2 ? -192.0f : 192.0f}, "Items",
                  world);
    for (int i = 0; i < 2; ++i, ++sprites) {
        SpriteRenderer& g = AddSprite(s, art.goalLine(), {-200.0f + i * 500, 0}, "Items", world);
        g.transform().SetLocalScale({1, 8, 1});
        g.material().SetFloat("RepeatY", 8);
    }
    // Fills up to 288, leaving room for the 12 balls that make 300. In the full frame 1 + 100 + 30
    // + 2 = 133 are already counted, so 155 ticles follow; without blocks it is 255. The products
    // with 97 and 61 scatter them: i = 13 lands at (-539, 193).
    for (int i = 0; sprites < 288; ++i, ++sprites)
        if (mask & kTicles)
            AddSprite(s, art.particle(i), {-600.0f + (i * 97) % 1200, -200.0f + (i * 61) % 400}, "Items",
                      world);
    // Twelve balls with trails, and eight more trails on bullets.
    for (int i = 0; i < 20; ++i) {
        // Has no parent, unlike the other objects: Runner moves it in world space, and under the
        // camera it would advance twice.
        GameObject& o = s.CreateObject("runner");
        o.transform().SetLocalPosition({-400.0f + i * 40, 0, 0});
        auto& r = o.AddComponent<Runner>();
        r.phase = i * 0.4f;
        auto& tr = o.AddComponent<TrailRenderer>();
        tr.SetEnabled(mask & kTrails);
        tr.time = 0.6f;
        tr.startWidth = i < 12 ? 54 : 12;
        tr.startColor = Color::Hex(0xffd84a, 0.8f);
        tr.sortingLayerName = "Hero";
        tr.sortingOrder = -1;
        if (i < 12) {
            auto& sr = o.AddComponent<SpriteRenderer>();
            sr.sprite = art.ball(i);
            sr.sortingLayerName = "Hero";
            ++sprites;
        }
    }
    // Ten spikle paths: textured circles.
    for (int i = 0; i < 10; ++i) {
        GameObject& o = s.CreateObject("path", world);
        o.transform().SetLocalPosition({-500.0f + i * 110, i % 2 ? 120.0f : -120.0f});
        auto& lr = o.AddComponent<LineRenderer>();
        // The points are offsets from the object, so the ring travels with the camera.
        lr.useWorldSpace = false;
        std::vector<Vec3> pts;
        // 37 points in steps of 10 degrees, from 20 to 380, so the last falls on the first and
        // closes the ring of radius 100.
        for (int k = 0; k <= 36; ++k) {
            float a = (20.0f + k * 10.0f) * kDeg2Rad;
            pts.push_back({std::sin(a) * 100, std::cos(a) * 100, 0});
        }
        lr.SetPositions(pts);
        lr.SetWidth(8);
        lr.texture = art.pathTexture();
        lr.textureScale = {62, 1};
        lr.sortingLayerName = "Items";
        lr.SetEnabled(mask & kLines);
    }
    // Two emitters holding about 100 particles each.
    for (int i = 0; i < 2; ++i) {
        GameObject& o = s.CreateObject("fx", world);
        o.transform().SetLocalPosition({-200.0f + i * 400, -250});
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.sprite = art.glow();
        ps.material().blendMode = BlendMode::Additive;
        // 100 a second, each living 1 s, settle at about 100 alive; changing either value changes
        // the load.
        ps.emissionRate = 100;
        ps.startLifetime = 1;
        ps.startSpeed = {150, 300};
        ps.startSize = {10, 24};
        ps.gravity = {0, -200};
        // The end colour has zero alpha, so particles fade out.
        ps.colorEnd = Color::Hex(0xff4fd8, 0);
        ps.sortingLayerName = "Effects";
        ps.SetEnabled(mask & kParticles);
    }
    for (int i = 0; i < 5; ++i) {
        GameObject& o = s.CreateObject("label", world);
        o.transform().SetLocalPosition({-400.0f + i * 200, 260});
        auto& t = o.AddComponent<TextRenderer>();
        t.text = i == 0 ? "SCORE 1234" : "label " + std::to_string(i);
        t.fontSize = 32;
        t.sortingLayerName = "UI";
        t.SetEnabled(mask & kText);
    }
}

void RunTypicalFrame(platform::Host& host, int frames) {
    platform::RendererSettings rs;
    rs.width = 1280;
    rs.height = 720;
    host.AddService<platform::Renderer>(rs);
    // Has to come before LoadScene, since the builder takes its sprites from Art.
    scene::Art::Prepare(720.0f / 640.0f);
    host.scene().Register(0, "typical", [&](platform::Scene&) { BuildTypicalFrame(host); });
    host.scene().LoadScene(0);
    for (int i = 0; i < frames; ++i) host.RunFrame();
}

platform::Image RenderTypicalFrame(int frames) {
    platform::Host host;
    RunTypicalFrame(host, frames);
    // The host and its renderer last only for this call, so the pixels are read before it returns.
    return host.GetService<platform::Renderer>()->ReadPixels();
}

}  // namespace bench
