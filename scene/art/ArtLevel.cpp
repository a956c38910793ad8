// The level's pictures: the block tile, spikes, particles, goal line, background tile, and
// small helpers (a glow dot, a dotted path). Tiles that repeat are periodic: whatever runs
// off one edge comes back in at the opposite edge, so repeats show no seam.

#include <cmath>

#include "scene/art/Art.h"
#include "scene/art/Canvas.h"
#include "scene/art/Glow.h"
#include "scene/art/Palette.h"

namespace scene::art {

using platform::Color;

std::shared_ptr<platform::Texture> DrawBlockTile(int n) {
    Canvas c(n, n);
    float s = static_cast<float>(n);
    float gap = std::max(1.0f, s * 0.025f);  // half of the dark joint between two cells
    Vec2 centre{s * 0.5f, s * 0.5f};
    Vec2 half{s * 0.5f - gap, s * 0.5f - gap};
    float corner = s * 0.09f;
    // The joint colour fills the tile; the edges of the tile are all joint, so neighbours meet cleanly.
    c.Paint([](Vec2) { return Color::Hex(0x120a30); });
    auto panel = [=](Vec2 p) { return SdBox(p, centre, half, corner); };
    c.Fill(panel, [=](Vec2 p) {
        float t = p.y / s;
        return Mix(Color::Hex(0x3a2a9c), Color::Hex(0x23186a), t);
    });
    // Faint diagonal hatching on the face.
    c.Fill([=](Vec2 p) { return std::max(panel(p) + gap, std::fabs(std::fmod(p.x + p.y, s / 4) - s / 8) - s * 0.018f); },
           Color::Hex(0x5b4de0, 0.35f));
    // Neon edge line inside the panel and a bright top bevel.
    float line = std::max(1.0f, s * 0.035f);
    c.Fill([=](Vec2 p) { return std::fabs(panel(p) + line * 1.5f) - line * 0.5f; }, Color::Hex(0x7f8cff, 0.95f));
    c.Fill([=](Vec2 p) { return std::max(panel(p), -(panel(p) + line)); },
           [=](Vec2 p) { return Color::Hex(0xc6ccff, p.y < s * 0.5f ? 0.9f : 0.25f); });
    return c.ToTexture();
}

std::shared_ptr<platform::Texture> DrawSpike(int n, bool rare, bool ceiling) {
    Canvas c(n, n);
    float s = static_cast<float>(n);
    int teeth = rare ? 3 : 2;
    float w = s / teeth;
    float base = s - 0.5f, tip = s * 0.1f;
    auto flip = [=](Vec2 p) { return ceiling ? Vec2{p.x, s - p.y} : p; };
    auto spikes = [=](Vec2 q) {
        Vec2 p = flip(q);
        float d = 1e9f;
        for (int i = 0; i < teeth; ++i) {
            // Inset by the glow's reach, so the glow ends inside the cell instead of at its edge.
            float x0 = i * w + s * 0.045f, x1 = (i + 1) * w - s * 0.045f;
            d = std::min(d, SdTriangle(p, {x0, base}, {x1, base}, {(x0 + x1) * 0.5f, tip}));
        }
        return d;
    };
    // Rare or not, a spike is a killer: both are the killers' pink, the rare one redder and
    // with a third tooth.
    Color hot = rare ? palette::kRareHot : palette::kSpikeHot;
    Color deep = rare ? palette::kRareDeep : palette::kSpikeDeep;
    Color edge = rare ? Color::Hex(0xffd0d6) : Color::Hex(0xffc2dc);
    BoundedGlow(c, spikes, Color{hot.r, hot.g, hot.b, 0.4f}, s * 0.045f);
    c.Fill(spikes, [=](Vec2 q) {
        Vec2 p = flip(q);
        float t = (p.y - tip) / (base - tip);
        return Mix(Scale(hot, 1.25f), deep, SmoothStep(0.0f, 1.0f, t));
    });
    float line = std::max(1.0f, s * 0.03f);
    c.Fill([=](Vec2 p) { return std::fabs(spikes(p) + line * 0.5f) - line * 0.5f; }, edge);
    return c.ToTexture();
}

std::vector<std::shared_ptr<platform::Texture>> DrawParticles(int n) {
    float s = static_cast<float>(n);
    Vec2 centre{s * 0.5f, s * 0.5f};
    // Glows fall off slowly (the sparkle's reaches the border along its arms): every particle
    // fades out before its square's edge, which would otherwise show round a lone particle.
    const float fade = s * 0.2f;
    std::vector<std::shared_ptr<platform::Texture>> out;
    // 0: a glowing orb.
    {
        Canvas c(n, n);
        auto core = [=](Vec2 p) { return SdCircle(p, centre, s * 0.2f); };
        c.Glow(core, palette::Alpha(palette::kOrb, 0.55f), s * 0.09f);
        c.Fill(core, [=](Vec2 p) { return Mix(Color::white(), Color::Hex(0x7ff4ff), (p - centre).magnitude() / (s * 0.2f)); });
        c.FadeEdges(fade);
        out.push_back(c.ToTexture());
    }
    // 1: a four-pointed sparkle.
    {
        Canvas c(n, n);
        auto star = [=](Vec2 p) {
            Vec2 d{std::fabs(p.x - centre.x), std::fabs(p.y - centre.y)};
            // Two thin diamonds crossed.
            float a = (d.x / (s * 0.45f) + d.y / (s * 0.1f)) - 1;
            float b = (d.x / (s * 0.1f) + d.y / (s * 0.45f)) - 1;
            return std::min(a, b) * s * 0.09f;
        };
        c.Glow(star, palette::Alpha(palette::kSparkle, 0.5f), s * 0.06f);
        c.Fill(star, Color::Hex(0xfff7c2));
        c.FadeEdges(fade);
        out.push_back(c.ToTexture());
    }
    // 2: a diamond, amber: pink is kept for what kills.
    {
        Canvas c(n, n);
        auto diamond = [=](Vec2 p) {
            Vec2 d{std::fabs(p.x - centre.x), std::fabs(p.y - centre.y)};
            return (d.x + d.y - s * 0.28f) * 0.7071f;
        };
        c.Glow(diamond, palette::Alpha(palette::kGem, 0.5f), s * 0.07f);
        c.Fill(diamond, [=](Vec2 p) {
            return Mix(Color::Hex(0xfff0d2), palette::kGem, (p.y - centre.y) / (s * 0.28f) * 0.5f + 0.5f);
        });
        c.FadeEdges(fade);
        out.push_back(c.ToTexture());
    }
    // 3: a ring.
    {
        Canvas c(n, n);
        auto ring = [=](Vec2 p) { return std::fabs(SdCircle(p, centre, s * 0.22f)) - s * 0.05f; };
        c.Glow(ring, palette::Alpha(palette::kRing, 0.5f), s * 0.06f);
        c.Fill(ring, Color::Hex(0xd9ffcf));
        c.FadeEdges(fade);
        out.push_back(c.ToTexture());
    }
    return out;
}

std::shared_ptr<platform::Texture> DrawGoalLine(int w, int h) {
    Canvas c(w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    float x = fw * 0.5f;
    // A glowing bar with bright dashes; the dash pattern is periodic in the tile height.
    auto bar = [=](Vec2 p) { return std::fabs(p.x - x) - fw * 0.08f; };
    c.Glow(bar, palette::Alpha(palette::kGoal, 0.45f), fw * 0.14f);
    c.Fill(bar, Color::Hex(0x9ffcff, 0.9f));
    auto dash = [=](Vec2 p) {
        float y = std::fmod(p.y, fh * 0.5f) - fh * 0.25f;
        return SdBox({p.x, y}, {x, 0}, {fw * 0.16f, fh * 0.11f}, fw * 0.08f);
    };
    c.Fill(dash, Color::white());
    return c.ToTexture();
}

std::shared_ptr<platform::Texture> DrawBackgroundTile(int n) {
    Canvas c(n, n);
    float s = static_cast<float>(n);
    float cell = s / 6;  // the grid matches the 64-unit cells
    c.Paint([](Vec2) { return Color::Hex(0x0d0a26); });
    // Soft violet haze, periodic: a sum of whole-period cosines.
    c.Paint([=](Vec2 p) {
        float k = 2 * platform::kPi / s;
        float v = 0.5f + 0.25f * std::cos(p.x * k) * std::cos(p.y * k) + 0.25f * std::cos((p.x + p.y) * k);
        return Color::Hex(0x2a1160, 0.55f * v);
    });
    // Faint grid lines (on the tile's edges and quarter lines, so they continue across repeats).
    float line = std::max(1.0f, s * 0.004f);
    c.Fill([=](Vec2 p) {
        float dx = std::fabs(std::fmod(p.x + cell * 0.5f, cell) - cell * 0.5f);
        float dy = std::fabs(std::fmod(p.y + cell * 0.5f, cell) - cell * 0.5f);
        return std::min(dx, dy) - line * 0.5f;
    }, Color::Hex(0x3b2a8a, 0.35f));
    // A few stars at fixed places, wrapped at the edges.
    const float stars[][3] = {{0.11f, 0.17f, 1.2f}, {0.63f, 0.08f, 0.8f}, {0.37f, 0.52f, 1.0f}, {0.86f, 0.41f, 1.4f},
                              {0.21f, 0.79f, 0.9f}, {0.72f, 0.88f, 1.1f}, {0.52f, 0.27f, 0.7f}, {0.95f, 0.66f, 0.8f},
                              {0.04f, 0.46f, 0.9f}, {0.29f, 0.33f, 0.7f}, {0.45f, 0.93f, 1.2f}, {0.58f, 0.62f, 0.8f},
                              {0.79f, 0.22f, 1.0f}, {0.91f, 0.95f, 0.7f}, {0.16f, 0.61f, 1.1f}, {0.68f, 0.43f, 0.9f},
                              {0.40f, 0.05f, 0.8f}, {0.83f, 0.73f, 1.0f}};
    for (auto& st : stars) {
        Vec2 at{st[0] * s, st[1] * s};
        float r = std::max(0.8f, s * 0.004f * st[2]);
        auto dist = [=](Vec2 p) {
            Vec2 d{std::fabs(p.x - at.x), std::fabs(p.y - at.y)};
            d.x = std::min(d.x, s - d.x);
            d.y = std::min(d.y, s - d.y);
            return d.magnitude() - r;
        };
        c.Glow(dist, Color::Hex(0x9fb4ff, 0.5f), r * 2);
        c.Fill(dist, Color::Hex(0xe8ecff, 0.9f));
    }
    return c.ToTexture();
}

std::shared_ptr<platform::Texture> DrawBackgroundFringe(int n) {
    auto t = DrawBackgroundTile(n);
    auto& px = t->mutablePixels();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float k = SmoothStep(0.0f, 1.0f, (x + 0.5f) / n);
            auto& c = px[static_cast<size_t>(y) * n + x];
            c.a = static_cast<uint8_t>(std::lround(c.a * k));
        }
    t->Apply();
    return t;
}

std::shared_ptr<platform::Texture> DrawGlow(int n) {
    Canvas c(n, n);
    float s = static_cast<float>(n);
    Vec2 centre{s * 0.5f, s * 0.5f};
    c.Paint([=](Vec2 p) {
        float t = platform::mathf::Clamp01(1.0f - (p - centre).magnitude() / (s * 0.5f));
        return Color{1, 1, 1, t * t};
    });
    return c.ToTexture();
}

std::shared_ptr<platform::Texture> DrawPathDots(int w, int h) {
    Canvas c(w, h);
    Vec2 centre{w * 0.5f, h * 0.5f};
    float r = std::min(w, h) * 0.3f;
    c.Fill([=](Vec2 p) { return SdCircle(p, centre, r); }, Color::Hex(0xffffff, 0.8f));
    return c.ToTexture();
}

}  // namespace scene::art
