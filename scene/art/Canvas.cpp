/*
 * Carries a canvas from blank to finished texture: it starts clear, shapes are layered into px_ as
 * premultiplied colour, FadeEdges scales what has been drawn so far, and ToTexture converts to
 * straight alpha without changing the canvas. FadeEdges therefore belongs after the last shape.
 * The two distance functions use no canvas state and can be called from the shapes given to Fill
 * or Glow.
 */
#include "scene/art/Canvas.h"

#include <algorithm>
#include <cmath>

namespace scene::art {

using platform::Color32;

float SdStar5(Vec2 p, float r, float rf) {
    const Vec2 k1{0.809016994f, -0.587785252f};
    const Vec2 k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    // These reflections fold the plane across the star's mirror lines, so every half-point lands
    // on the one beside the upward tip and a single edge is left to measure.
    p -= k1 * (2.0f * std::max(Vec2::Dot(k1, p), 0.0f));
    p -= k2 * (2.0f * std::max(Vec2::Dot(k2, p), 0.0f));
    p.x = std::fabs(p.x);
    // Moves the tip to the origin; ba then points from the tip to the notch. The star's centre
    // becomes (0, -r), which makes the final sign negative, as inside must be.
    p.y -= r;
    Vec2 ba = Vec2{-k1.y, k1.x} * rf - Vec2{0, 1};
    float h = platform::mathf::Clamp(Vec2::Dot(p, ba) / Vec2::Dot(ba, ba), 0.0f, r);
    return (p - ba * h).magnitude() * platform::mathf::Sign(p.y * ba.x - p.x * ba.y);
}

float SdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Exact distance to a triangle (the usual edge-projection formulation).
    Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    auto proj = [](Vec2 v, Vec2 e) {
        // Divides by the edge's squared length, so the three corners must be distinct.
        return v - e * platform::mathf::Clamp01(Vec2::Dot(v, e) / Vec2::Dot(e, e));
    };
    Vec2 pq0 = proj(v0, e0), pq1 = proj(v1, e1), pq2 = proj(v2, e2);
    // The winding's sign, which lets the corners come in either order. For (0,0), (4,0), (0,4) it
    // is -1; at p = (1,1) the signed cross products are 4, 8 and 4, all positive, so the result is
    // -1.
    float s = platform::mathf::Sign(e0.x * e2.y - e0.y * e2.x);
    auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
    float d = std::min({pq0.sqrMagnitude(), pq1.sqrMagnitude(), pq2.sqrMagnitude()});
    float inside = std::min({s * cross(v0, e0), s * cross(v1, e1), s * cross(v2, e2)});
    return -std::sqrt(d) * platform::mathf::Sign(inside);
}

// px_ is sized from the clamped width_ and height_, so those must stay declared before it.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      px_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color{0, 0, 0, 0}) {}

void Canvas::FadeEdges(float width) {
    const float w = std::max(width, 1e-3f);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Distance of the pixel's outer side from the border: the outermost ring reaches zero.
            float d = static_cast<float>(std::min({x, y, width_ - 1 - x, height_ - 1 - y}));
            float k = SmoothStep(0.0f, w, d);
            Color& c = px_[static_cast<size_t>(y) * width_ + x];
            // Alpha and colour shrink together because px_ is premultiplied. With a width of 4, a
            // pixel two steps in gets k = 0.5.
            c = {c.r * k, c.g * k, c.b * k, c.a * k};
        }
}

std::shared_ptr<platform::Texture> Canvas::ToTexture() const {
    auto tex = platform::Texture::Create(width_, height_);
    auto& out = tex->mutablePixels();
    std::vector<uint8_t> known(out.size(), 0);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Color& c = px_[i];
        if (c.a > 1e-4f) {
            // Dividing by alpha undoes the premultiplying; the threshold above keeps near-zero
            // alphas out of the division.
            out[i] = Color32::From({c.r / c.a, c.g / c.a, c.b / c.a, c.a});
            known[i] = 1;
        }
    }
    // Bleed colours into transparent pixels, a few rings deep.
    for (int pass = 0; pass < 3; ++pass) {
        // New finds go to a copy, so each pass grows by one ring; marking them in known at once
        // would smear colour along the scan direction.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                size_t i = static_cast<size_t>(y) * width_ + x;
                if (known[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                // The 3 x 3 neighbourhood, cut at the borders.
                const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, width_ - 1);
                const int y0 = std::max(y - 1, 0), y1 = std::min(y + 1, height_ - 1);
                for (int ny = y0; ny <= y1; ++ny) {
                    const size_t rowStart = static_cast<size_t>(ny) * width_;
                    for (int nx = x0; nx <= x1; ++nx) {
                        const size_t j = rowStart + nx;
                        if (!known[j]) continue;
                        r += out[j].r, g += out[j].g, b += out[j].b, ++n;
                    }
                }
                if (n > 0) {
                    out[i] = {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                              static_cast<uint8_t>(b / n), 0};
                    next[i] = 1;
                }
            }
        known.swap(next);
    }
    tex->Apply();
    return tex;
}

}  // namespace scene::art
