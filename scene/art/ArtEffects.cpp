// The feedback pictures. Texture y runs downward (row 0 at the top).

#include "scene/art/ArtEffects.h"

#include <cmath>

#include "scene/art/Art.h"
#include "scene/art/Canvas.h"
#include "scene/art/Glow.h"
#include "scene/art/Palette.h"
#include "scene/art/Pictures.h"

namespace scene {

namespace {

using art::Canvas;
using platform::Color;
using platform::Vec2;

using art::SpriteOf;

// A white ring of stroke `stroke` (a share of the side) with a soft glow inside and out.
Canvas Ring(int n, float stroke) {
    Canvas c(n, n);
    float s = static_cast<float>(n);
    Vec2 centre{s * 0.5f, s * 0.5f};
    float r = s * 0.5f - s * 0.09f, w = s * stroke;
    auto ring = [=](Vec2 p) { return std::fabs(art::SdCircle(p, centre, r)) - w * 0.5f; };
    art::BoundedGlow(c, ring, Color{1, 1, 1, 0.45f}, s * 0.08f);
    c.Fill(ring, Color::white());
    return c;
}

}  // namespace

const EffectArt& EffectLook() {
    static EffectArt look;
    static float drawnAt = 0;
    float ppu = Art::Get().pixelsPerUnit();
    if (ppu == drawnAt) return look;
    drawnAt = ppu;
    int ring = art::PixelsFor(EffectArt::kRing, ppu);
    look.ring = SpriteOf(Ring(ring, 0.07f), EffectArt::kRing);
    look.thinRing = SpriteOf(Ring(ring, 0.03f), EffectArt::kRing);
    {
        int n = art::PixelsFor(EffectArt::kShard, ppu);
        Canvas c(n, n);
        float s = static_cast<float>(n);
        c.Fill(
            [=](Vec2 p) {
                return art::SdTriangle(p, {s * 0.5f, s * 0.05f}, {s * 0.92f, s * 0.8f},
                                       {s * 0.15f, s * 0.95f});
            },
            Color::white());
        look.shard = SpriteOf(c, EffectArt::kShard);
    }
    {
        // A pole with a pennant: pivot at the pole's foot, so the flag stands where it is put.
        int h = art::PixelsFor(EffectArt::kFlag, ppu), w = h * 3 / 4;
        Canvas c(w, h);
        float fw = static_cast<float>(w), fh = static_cast<float>(h);
        float pole = std::max(1.5f, fw * 0.04f);
        auto poleSd = [=](Vec2 p) {
            return art::SdBox(p, {fw * 0.1f, fh * 0.5f}, {pole, fh * 0.5f - 1}, pole);
        };
        auto cloth = [=](Vec2 p) {
            return art::SdTriangle(p, {fw * 0.1f, fh * 0.04f}, {fw * 0.95f, fh * 0.2f},
                                   {fw * 0.1f, fh * 0.38f});
        };
        art::BoundedGlow(c, cloth, palette::Alpha(palette::kBestFlag, 0.5f), fw * 0.05f);
        c.Fill(poleSd, Color::Hex(0xfff6d8));
        c.Fill(cloth, [=](Vec2 p) { return art::Mix(Color::Hex(0xfff1a0), palette::kBestFlag, p.x / fw); });
        look.flag = SpriteOf(c, EffectArt::kFlag, {0.1f, 0});
    }
    {
        // Frost: pale blue crystals thickening towards every edge of a 16:9 frame, clear in
        // the middle; stretched over the screen by the interface.
        int w = 320, h = 180;
        Canvas c(w, h);
        c.Paint([=](Vec2 p) {
            float dx = std::min(p.x, w - p.x) / (h * 0.5f), dy = std::min(p.y, h - p.y) / (h * 0.5f);
            float d = std::min(dx, dy);  // 0 at the edge, 1 in the middle
            float grain = 0.5f + 0.5f * std::sin(p.x * 0.9f) * std::cos(p.y * 1.3f + p.x * 0.2f);
            float a = art::SmoothStep(0.32f, 0.0f, d) * (0.55f + 0.35f * grain);
            return Color{0.78f, 0.93f, 1.0f, a};
        });
        look.frost = platform::Sprite::Create(c.ToTexture(), 1);
    }
    return look;
}

}  // namespace scene
