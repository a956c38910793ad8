// The hero ball and its skins: a lit sphere (gradient, pattern, neon rim, highlight), each
// skin a distinct colour and pattern so that players tell them apart at a glance.

#include <cmath>
#include <functional>
#include <vector>

#include "scene/art/Art.h"
#include "scene/art/Canvas.h"

namespace scene::art {

namespace {

using platform::Color;

// A pattern layer on the ball: a shape (signed distance in ball units: x right, y up,
// radius 1) and its colour there.
struct Layer {
    std::function<float(Vec2)> shape;
    std::function<Color(Vec2)> shade;
};

struct Skin {
    Color light, dark, rim;
    std::vector<Layer> layers;
};

Layer Solid(std::function<float(Vec2)> shape, Color c) {
    return {std::move(shape), [c](Vec2) { return c; }};
}

std::shared_ptr<platform::Texture> DrawBall(int n, const Skin& skin) {
    Canvas c(n, n);
    float half = n * 0.5f;
    float radius = half - 0.5f;
    Vec2 centre{half, half};
    auto toBall = [=](Vec2 p) { return Vec2{(p.x - centre.x) / radius, (centre.y - p.y) / radius}; };
    auto ball = [=](Vec2 p) { return SdCircle(p, centre, radius); };
    // Body: lit from the top left, darker towards the rim.
    c.Fill(ball, [&](Vec2 p) {
        Vec2 b = toBall(p);
        float light = platform::mathf::Clamp01(1.0f - (b - Vec2{-0.35f, 0.4f}).magnitude() / 1.5f);
        return Mix(skin.dark, skin.light, light);
    });
    for (const Layer& layer : skin.layers) {
        // Clipped to the ball; distances scaled to pixels for the smooth edge.
        c.Fill([&](Vec2 p) { return std::max(ball(p), layer.shape(toBall(p)) * radius); },
               [&](Vec2 p) {
                   Vec2 b = toBall(p);
                   Color k = layer.shade(b);
                   // Patterns darken towards the rim like the body, so they sit on the sphere.
                   float shade = 1.0f - 0.45f * SmoothStep(0.3f, 1.0f, b.magnitude());
                   return Color{k.r * shade, k.g * shade, k.b * shade, k.a};
               });
    }
    // Neon rim and a soft inner shadow at the bottom right.
    float rimWidth = std::max(1.2f, radius * 0.08f);
    c.Fill([=](Vec2 p) { return std::fabs(SdCircle(p, centre, radius - rimWidth * 0.5f)) - rimWidth * 0.5f; }, skin.rim);
    c.Fill(ball, [&](Vec2 p) {
        Vec2 b = toBall(p);
        float s = SmoothStep(0.55f, 1.0f, (b - Vec2{-0.3f, 0.3f}).magnitude() / 1.3f + 0.2f);
        return Color{0, 0, 0.05f, 0.35f * s};
    });
    // Specular highlight.
    Vec2 hl = centre + Vec2{-radius * 0.38f, -radius * 0.42f};
    c.Fill([=](Vec2 p) { return SdCircle(p, hl, radius * 0.2f); },
           [=](Vec2 p) {
               float t = 1.0f - (p - hl).magnitude() / (radius * 0.2f);
               return Color{1, 1, 1, 0.75f * SmoothStep(0.0f, 0.9f, t)};
           });
    return c.ToTexture();
}

}  // namespace

std::vector<std::shared_ptr<platform::Texture>> DrawBalls(int n) {
    using platform::Color;
    std::vector<Skin> skins;
    // 0: neon cyan, plain.
    skins.push_back({Color::Hex(0x8ff8ff), Color::Hex(0x0a6fb0), Color::Hex(0xd8ffff), {}});
    // 1: magenta with diagonal stripes.
    skins.push_back({Color::Hex(0xff7be3), Color::Hex(0x9c0f86), Color::Hex(0xffd0f5),
                     {Solid([](Vec2 b) { return (0.35f - std::sin((b.x + b.y) * 9.0f)) / 12.7f; },
                            Color::Hex(0xffe3fa, 0.85f))}});
    // 2: lime with polka dots.
    skins.push_back({Color::Hex(0xc9ff6b), Color::Hex(0x2f8f12), Color::Hex(0xf0ffd0),
                     {Solid(
                         [](Vec2 b) {
                             Vec2 cell{b.x * 2.6f - std::floor(b.x * 2.6f) - 0.5f, b.y * 2.6f - std::floor(b.y * 2.6f) - 0.5f};
                             return (cell.magnitude() - 0.24f) / 2.6f;
                         },
                         Color::Hex(0x0f5c07, 0.8f))}});
    // 3: sunset: orange top, pink bottom, a dark horizon band.
    skins.push_back({Color::Hex(0xffc46b), Color::Hex(0xd9440f), Color::Hex(0xffe7b8),
                     {Solid([](Vec2 b) { return b.y + 0.05f; }, Color::Hex(0xff4fa3, 0.8f)),
                      Solid([](Vec2 b) { return std::fabs(b.y + 0.05f) - 0.09f; }, Color::Hex(0x5a0f3c, 0.85f))}});
    // 4: gold with a five-pointed star.
    skins.push_back({Color::Hex(0xfff08a),
                     Color::Hex(0xc27a00),
                     Color::Hex(0xfffbe0),
                     {Solid([](Vec2 b) { return SdStar5(b, 0.62f, 0.45f); }, Color::Hex(0xff6a00, 0.95f))}});
    // 5: violet with a bright ring.
    skins.push_back({Color::Hex(0xc8a2ff), Color::Hex(0x4b1aa8), Color::Hex(0xefe2ff),
                     {Solid([](Vec2 b) { return std::fabs(b.magnitude() - 0.55f) - 0.11f; }, Color::Hex(0x7afcff, 0.95f))}});
    // 6: red and white checks.
    skins.push_back({Color::Hex(0xff6b6b), Color::Hex(0x9c0a1e), Color::Hex(0xffd6d6),
                     {Solid(
                         [](Vec2 b) {
                             float x = b.x * 2.2f, y = b.y * 2.2f;
                             float fx = x - std::floor(x), fy = y - std::floor(y);
                             float edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy)) / 2.2f;
                             bool odd = ((static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(y))) & 1) != 0;
                             return odd ? -edge : edge;
                         },
                         Color::Hex(0xfff4f4, 0.9f))}});
    // 7: white eye with a blue iris.
    const Vec2 iris{0.28f, 0.05f};
    skins.push_back({Color::Hex(0xffffff), Color::Hex(0x8f9bb8), Color::Hex(0xbfe9ff),
                     {{[iris](Vec2 b) { return (b - iris).magnitude() - 0.42f; },
                       [iris](Vec2 b) { return Mix(Color::Hex(0x39c6ff), Color::Hex(0x1440c8), (b - iris).magnitude() / 0.42f); }},
                      Solid([iris](Vec2 b) { return (b - iris).magnitude() - 0.2f; }, Color::Hex(0x0b0b1a))}});
    std::vector<std::shared_ptr<platform::Texture>> out;
    for (const Skin& s : skins) out.push_back(DrawBall(n, s));
    return out;
}

}  // namespace scene::art
