#pragma once
// A small painter for procedural art: shapes given as signed distance functions in pixels
// (negative inside) are composited with a one-pixel smooth edge, which anti-aliases every
// outline at any texture size.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace scene::art {

using platform::Color;
using platform::Vec2;

// Signed distances, in the units of the arguments. The common ones are inline: they run once
// per pixel of every shape.
inline float SdCircle(Vec2 p, Vec2 centre, float radius) {
    return (p - centre).magnitude() - radius;
}
inline float SdBox(Vec2 p, Vec2 centre, Vec2 half, float corner = 0) {
    Vec2 d{std::fabs(p.x - centre.x) - half.x + corner, std::fabs(p.y - centre.y) - half.y + corner};
    Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return outside.magnitude() + std::min(std::max(d.x, d.y), 0.0f) - corner;
}
inline float SdSegment(Vec2 p, Vec2 a, Vec2 b, float radius) {
    Vec2 pa = p - a, ba = b - a;
    float h = platform::mathf::Clamp01(Vec2::Dot(pa, ba) / std::max(Vec2::Dot(ba, ba), 1e-6f));
    return (pa - ba * h).magnitude() - radius;
}
float SdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
// A five-pointed star with one point up, outer radius r; rf (0..1) sets how deep the notches go.
float SdStar5(Vec2 p, float r, float rf);
// Coverage of a pixel by a shape at signed distance d pixels: the one-pixel smooth edge.
inline float Coverage(float d) {
    return platform::mathf::Clamp01(0.5f - d);
}
inline float SmoothStep(float e0, float e1, float x) {
    float t = platform::mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
// rgb times k (at most 1), alpha kept
inline Color Scale(Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Shapes and shades are any callables (lambdas are called directly, inlined into the pixel
    // loop); these name them where a variable must hold one of several.
    using Distance = std::function<float(Vec2)>;  // pixel centre -> signed distance in pixels
    using Shade = std::function<Color(Vec2)>;     // pixel centre -> colour (alpha included)
    // Paints `shade` (a colour, or a callable giving one per pixel centre) over what is there,
    // where `sdf` < 0, with an anti-aliased edge.
    template <class Sdf, class S>
    void Fill(const Sdf& sdf, const S& shade);
    // A soft glow around a shape: alpha falls off as exp(-distance / radius) outside it.
    template <class Sdf>
    void Glow(const Sdf& sdf, Color color, float radius);
    // Paints `shade` everywhere (alpha from the shade).
    template <class S>
    void Paint(const S& shade);
    // Fades everything to nothing over the last `width` pixels before the canvas's border, so
    // a sprite drawn on its own shows no edge of its square (a glow stops before the border).
    void FadeEdges(float width);

    // Straight-alpha texture; fully transparent pixels take their neighbours' colour so that
    // filtering never pulls a dark fringe in.
    std::shared_ptr<platform::Texture> ToTexture() const;

private:
    template <class S>
    static Color ShadeAt(const S& shade, Vec2 p) {
        if constexpr (std::is_convertible_v<const S&, Color>)
            return shade;
        else
            return shade(p);
    }
    void Over(Color& d, Color c, float alpha) {
        float a = platform::mathf::Clamp01(c.a * alpha);
        if (a <= 0) return;
        d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a), a + d.a * (1 - a)};
    }
    int width_, height_;
    std::vector<Color> px_;  // premultiplied
};

template <class Sdf, class S>
void Canvas::Fill(const Sdf& sdf, const S& shade) {
    Color* row = px_.data();
    for (int y = 0; y < height_; ++y, row += width_)
        for (int x = 0; x < width_; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float cov = Coverage(sdf(p));
            if (cov > 0) Over(row[x], ShadeAt(shade, p), cov);
        }
}

template <class Sdf>
void Canvas::Glow(const Sdf& sdf, Color color, float radius) {
    const float r = std::max(radius, 1e-3f);
    Color* row = px_.data();
    for (int y = 0; y < height_; ++y, row += width_)
        for (int x = 0; x < width_; ++x) {
            float d = sdf(Vec2{x + 0.5f, y + 0.5f});
            float a = d <= 0 ? 1.0f : std::exp(-d / r);
            Over(row[x], color, a);
        }
}

template <class S>
void Canvas::Paint(const S& shade) {
    Color* row = px_.data();
    for (int y = 0; y < height_; ++y, row += width_)
        for (int x = 0; x < width_; ++x) Over(row[x], ShadeAt(shade, Vec2{x + 0.5f, y + 0.5f}), 1);
}

}  // namespace scene::art
