#include "scene/Showcase.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "scene/art/Art.h"

namespace scene {

namespace {

using namespace platform;

// Moves its object along a figure of eight around where it started, so its trail has a path.
class ShowcaseOrbit final : public ComponentT<ShowcaseOrbit> {
public:
    Vec2 radius{220, 70};
    float speed = 1.6f;  // radians per second

    void Start() override { centre_ = transform().position().xy() - Vec2{radius.x, 0}; }
    void Update() override {
        phase_ += speed * Time::deltaTime();
        transform().SetPosition(centre_ + Vec2{radius.x * std::cos(phase_), radius.y * std::sin(2 * phase_)});
        transform().SetLocalRotation(-phase_ * 90);
    }

private:
    Vec2 centre_;
    float phase_ = 0;
};

GameObject& SpriteObject(Scene& s, const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 pos,
                         const std::string& layer, int order = 0) {
    GameObject& o = s.CreateObject(name);
    o.transform().SetLocalPosition(pos);
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.sprite = std::move(sprite);
    sr.sortingLayerName = layer;
    sr.sortingOrder = order;
    return o;
}

// A block spanning `cells` (w, h) with its tile repeated once per cell, centred at `pos`.
void Block(Scene& s, Vec2 pos, int w, int h) {
    GameObject& o = SpriteObject(s, "block", Art::Get().blockTile(), pos, "Blocks");
    o.transform().SetLocalScale({static_cast<float>(w), static_cast<float>(h), 1});
    auto* sr = o.GetComponent<SpriteRenderer>();
    sr->material().SetFloat("RepeatX", static_cast<float>(w));
    sr->material().SetFloat("RepeatY", static_cast<float>(h));
}

}  // namespace

void BuildShowcaseScene(Scene& s) {
    const Art& art = Art::Get();
    constexpr float kCell = Art::kCell;

    GameObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0, 0, -10});
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 320;
    camera.backgroundColor = Color::Hex(0x0d0a26);

    // Background: one sprite tiled over a band wider than any landscape view.
    GameObject& bg = SpriteObject(s, "background", art.backgroundTile(), {0, 0}, "Background");
    bg.transform().SetLocalScale({8, 3, 1});
    bg.GetComponent<SpriteRenderer>()->material().SetFloat("RepeatX", 8);
    bg.GetComponent<SpriteRenderer>()->material().SetFloat("RepeatY", 3);

    // Floor and ceiling rows (cells are 64 units; the view is 640 high), and a few pillars.
    Block(s, {0, -320 + kCell * 0.5f}, 20, 1);
    Block(s, {0, 320 - kCell * 0.5f}, 20, 1);
    Block(s, {-352, -192}, 3, 1);
    Block(s, {288, -160}, 2, 2);
    Block(s, {-96, 320 - kCell * 1.5f}, 4, 1);  // hanging from the ceiling

    // Spikes on the floor and the ceiling, usual and rare.
    const float floorY = -320 + kCell * 1.5f, ceilY = 320 - kCell * 1.5f;
    for (int i = 0; i < 3; ++i) SpriteObject(s, "spike", art.floorSpike(), {32.0f + i * kCell, floorY}, "Items");
    SpriteObject(s, "spike rare", art.floorSpike(true), {480, floorY}, "Items");
    for (int i = 0; i < 3; ++i) SpriteObject(s, "ceiling spike", art.ceilingSpike(), {160.0f + i * kCell, ceilY}, "Items");
    SpriteObject(s, "ceiling spike rare", art.ceilingSpike(true), {-480, ceilY}, "Items");

    // A goal line from floor to ceiling, its tile repeated upwards.
    GameObject& goal = SpriteObject(s, "goal", art.goalLine(), {416, 0}, "Items", -1);
    goal.transform().SetLocalScale({1, 8, 1});
    goal.GetComponent<SpriteRenderer>()->material().SetFloat("RepeatY", 8);

    // Balls: every skin, some grown and turned.
    for (int i = 0; i < art.ballCount(); ++i) {
        float x = -520.0f + i * 70.0f;
        float y = -320 + kCell + Art::kBall * 0.5f + (i % 2 == 0 ? 0 : 150);
        GameObject& b = SpriteObject(s, "ball", art.ball(i), {x, y}, "Hero");
        float grow = 0.75f + 0.05f * (i % 4);
        b.transform().SetLocalScale({grow, grow, 1});
        b.transform().SetLocalRotation(i * 25.0f);
    }

    // A running ball with its trail, the trail behind the ball.
    GameObject& runner = SpriteObject(s, "runner", art.ball(4), {120, 40}, "Hero", 1);
    runner.AddComponent<ShowcaseOrbit>();
    auto& trail = runner.AddComponent<TrailRenderer>();
    trail.sortingLayerName = "Hero";
    trail.sortingOrder = -1;
    trail.time = 0.6f;
    trail.startWidth = Art::kBall * 0.8f;
    trail.endWidth = 0;
    trail.startColor = Color::Hex(0xffd84a, 0.85f);
    trail.endColor = Color::Hex(0xff3fa0, 0.0f);

    // Ticles floating about: every look.
    for (int i = 0; i < 24; ++i) {
        float x = -540.0f + (i * 149) % 1080;
        float y = -150.0f + (i * 67) % 300;
        SpriteObject(s, "ticle", art.particle(i), {x, y}, "Items", 1);
    }

    // A fountain of glowing particles, added on top.
    GameObject& fountain = s.CreateObject("fountain");
    fountain.transform().SetLocalPosition({-120, -320 + kCell});
    auto& ps = fountain.AddComponent<ParticleSystem>();
    ps.sprite = art.glow();
    ps.sortingLayerName = "Effects";
    ps.material().blendMode = BlendMode::Additive;
    ps.emissionRate = 90;
    ps.startLifetime = {0.8f, 1.4f};
    ps.startSpeed = {260, 380};
    ps.startSize = {22, 40};
    ps.shapeAngle = 18;
    ps.gravity = {0, -300};
    ps.startColor = Color::Hex(0x6bf6ff);
    ps.colorStart = Color::white();
    ps.colorEnd = Color::Hex(0xff4fd8, 0);
    ps.sizeEnd = 0.3f;

    // A patrol path: a textured circle whose dots repeat a whole number of times.
    GameObject& path = s.CreateObject("path");
    path.transform().SetLocalPosition({-352, 40});
    auto& lr = path.AddComponent<LineRenderer>();
    lr.useWorldSpace = false;
    lr.sortingLayerName = "Items";
    lr.sortingOrder = -1;
    std::vector<Vec3> pts;
    const int segments = 36;
    const float r = 90;
    for (int i = 0; i <= segments; ++i) {
        float a = (20.0f + i * 360.0f / segments) * kDeg2Rad;
        pts.push_back({std::sin(a) * r, std::cos(a) * r, 0});
    }
    lr.SetPositions(pts);
    lr.SetWidth(10);
    lr.texture = art.pathTexture();
    lr.textureScale = {std::floor(r * 2 * kPi / 16), 1};
    lr.SetColor(Color::Hex(0xffb0f0));

    // Labels.
    GameObject& title = s.CreateObject("label");
    title.transform().SetLocalPosition({0, 110});
    auto& text = title.AddComponent<TextRenderer>();
    text.text = "TICLES  render showcase";
    text.fontSize = 40;
    text.color = Color::Hex(0xfff1a8);
    text.sortingLayerName = "UI";
    GameObject& sub = s.CreateObject("label");
    sub.transform().SetLocalPosition({0, 70});
    auto& text2 = sub.AddComponent<TextRenderer>();
    text2.text = "balls  blocks  spikes  ticles  trail  goal";
    text2.fontSize = 22;
    text2.color = Color::Hex(0xb8c4ff);
    text2.sortingLayerName = "UI";
}

}  // namespace scene
