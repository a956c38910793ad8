#pragma once
// A small painter for procedural art: shapes given as signed distance functions in pixels
// (negative inside) are composited with a one-pixel smooth edge, which anti-aliases every
// outline at any texture size.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace scene::art {

using platform::Color;
using platform::Vec2;

// Signed distances, in the units of the arguments.
float SdCircle(Vec2 p, Vec2 centre, float radius);
float SdBox(Vec2 p, Vec2 centre, Vec2 half, float corner = 0);
float SdSegment(Vec2 p, Vec2 a, Vec2 b, float radius);
float SdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
// A five-pointed star with one point up, outer radius r; rf (0..1) sets how deep the notches go.
float SdStar5(Vec2 p, float r, float rf);
// Coverage of a pixel by a shape at signed distance d pixels: the one-pixel smooth edge.
inline float Coverage(float d) { return platform::mathf::Clamp01(0.5f - d); }
float SmoothStep(float e0, float e1, float x);
Color Mix(Color a, Color b, float t);
Color Scale(Color c, float k);  // rgb times k, alpha kept

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    using Distance = std::function<float(Vec2)>;  // pixel centre -> signed distance in pixels
    using Shade = std::function<Color(Vec2)>;     // pixel centre -> colour (alpha included)
    // Paints `shade` over what is there, where `sdf` < 0, with an anti-aliased edge.
    void Fill(const Distance& sdf, const Shade& shade);
    void Fill(const Distance& sdf, Color color);
    // A soft glow around a shape: alpha falls off as exp(-distance / radius) outside it.
    void Glow(const Distance& sdf, Color color, float radius);
    // Paints `shade` everywhere (alpha from the shade).
    void Paint(const Shade& shade);
    // Fades everything to nothing over the last `width` pixels before the canvas's border, so
    // a sprite drawn on its own shows no edge of its square (a glow stops before the border).
    void FadeEdges(float width);

    // Straight-alpha texture; fully transparent pixels take their neighbours' colour so that
    // filtering never pulls a dark fringe in.
    std::shared_ptr<platform::Texture> ToTexture() const;

private:
    void Over(int x, int y, Color c, float alpha);
    int width_, height_;
    std::vector<Color> px_;  // premultiplied
};

}  // namespace scene::art
