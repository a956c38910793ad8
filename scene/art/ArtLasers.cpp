// The laser turrets and the effects. A turret is drawn in the hazards' hot pink and red on a
// dark shell, so that it reads as dangerous against the blue blocks; the effects are warm
// gold, the colour of things gained.

#include "scene/art/ArtLasers.h"

#include <cmath>

#include "scene/art/Art.h"
#include "scene/art/Canvas.h"
#include "scene/art/Palette.h"
#include "scene/art/Pictures.h"

namespace scene {

namespace {

using art::Canvas;
using art::Color;
using art::Vec2;

using art::SpriteOf;

const Color kHot = scene::palette::kSpikeHot;
const Color kShell = Color::Hex(0x2a1030);
const Color kRim = Color::Hex(0xffc2dc);

// A round shell with a glowing eye, drawn in a square of side s pixels.
void DrawDrone(Canvas& c, float s, float shellRadius, float eyeRadius) {
    using namespace art;
    Vec2 centre{s * 0.5f, s * 0.5f};
    auto shell = [=](Vec2 p) { return SdCircle(p, centre, shellRadius); };
    c.Glow(shell, Color{kHot.r, kHot.g, kHot.b, 0.4f}, s * 0.05f);
    // The shade follows the whole square's height, not the shell's, so a smaller shell shows a
    // narrower part of the gradient.
    c.Fill(shell, [=](Vec2 p) { return Mix(Color::Hex(0x4a1c52), kShell, SmoothStep(0, 1, p.y / s)); });
    float line = std::max(1.0f, s * 0.035f);
    // The rim covers distances from -1.5 line to -0.5 line, leaving a thin strip of shell outside
    // it.
    c.Fill([=](Vec2 p) { return std::fabs(shell(p) + line) - line * 0.5f; }, kRim);
    auto eye = [=](Vec2 p) { return SdCircle(p, centre, eyeRadius); };
    // Drawn after the shell, so the eye's light falls on it; the eye's own disc then covers the
    // middle.
    c.Glow(eye, Color{1, 0.3f, 0.45f, 0.8f}, eyeRadius * 0.5f);
    c.Fill(eye, [=](Vec2 p) { return Mix(Color::white(), kHot, (p - centre).magnitude() / eyeRadius); });
}

// Returns the canvas rather than a texture, leaving the caller to choose the sprite's height and
// pivot.
Canvas Barrel(int w, int h) {
    using namespace art;
    Canvas c(w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Texture rows run downward: the muzzle is at the top (row 0), the base at the bottom.
    auto body = [=](Vec2 p) {
        return SdBox(p, {fw * 0.5f, fh * 0.5f}, {fw * 0.32f, fh * 0.48f}, fw * 0.12f);
    };
    // The shade is 0 on the centre line and 0.64 at the body's sides, 0.32 of the width away,
    // which makes the flat box look round.
    c.Fill(body, [=](Vec2 p) { return Mix(Color::Hex(0x5a2a62), kShell, std::fabs(p.x / fw - 0.5f) * 2); });
    c.Fill(
        [=](Vec2 p) {
            // The muzzle band starts level with the body's top, at 0.02 of the height, and ends at
            // 0.18. It is wider than the body, 0.42 against 0.32 of the width to each side.
            return SdBox(p, {fw * 0.5f, fh * 0.1f}, {fw * 0.42f, fh * 0.08f}, fw * 0.08f);
        },
        kHot);
    return c;
}

}  // namespace

// Redraws the sprites in place when the density changes, so the returned reference stays good. The
// number given to SpriteOf is the picture's height in world units, also where the width differs:
// 16 for the 32 x 16 bullet.
const LaserArt& LaserLook() {
    static LaserArt look;
    // No real density is negative, so the first call draws.
    static float drawnAt = -1;
    const float ppu = Art::Get().pixelsPerUnit();
    if (drawnAt == ppu) return look;
    drawnAt = ppu;
    using namespace art;
    {
        int n = PixelsFor(56, ppu);
        Canvas c(n, n);
        float s = static_cast<float>(n);
        DrawDrone(c, s, s * 0.4f, s * 0.14f);
        look.turretBody = SpriteOf(c, 56);
    }
    {
        Canvas c = Barrel(PixelsFor(16, ppu), PixelsFor(56, ppu));
        // The turret's barrel turns about a point a tenth of its length from the base, 5.6 of its
        // 56 units.
        look.turretBarrel = SpriteOf(c, 56, {0.5f, 0.1f});
    }
    {
        int n = PixelsFor(120, ppu);
        Canvas c(n, n);
        float s = static_cast<float>(n);
        Vec2 centre{s * 0.5f, s * 0.5f};
        // Four barrels along the axes, under the shell.
        for (int i = 0; i < 2; ++i) {
            // Each bar runs right across the picture, so two of them make four barrels.
            Vec2 half = i == 0 ? Vec2{s * 0.48f, s * 0.07f} : Vec2{s * 0.07f, s * 0.48f};
            auto bar = [=](Vec2 p) { return SdBox(p, centre, half, s * 0.03f); };
            c.Fill(bar, Color::Hex(0x5a2a62));
            float tip = s * 0.05f;
            for (float sign : {-1.0f, 1.0f}) {
                // The hot tip's centre is pulled in by its half length, so on the horizontal bar
                // it ends flush with the bar at 0.48 s.
                Vec2 at = i == 0 ? Vec2{centre.x + sign * (s * 0.48f - tip), centre.y}
                                 : Vec2{centre.x, centre.y + sign * (s * 0.48f - tip)};
                c.Fill([=](Vec2 p) { return SdBox(p, at, {tip, tip * 1.4f}, tip * 0.4f); }, kHot);
            }
        }
        // Drawn last to hide where the bars cross. The shell's radius is 0.26 s, so the barrels
        // stick out from there to 0.48 s.
        DrawDrone(c, s, s * 0.26f, s * 0.1f);
        look.multiTurret = SpriteOf(c, 120);
    }
    {
        int w = PixelsFor(32, ppu), h = PixelsFor(16, ppu);
        Canvas c(w, h);
        float fw = static_cast<float>(w), fh = static_cast<float>(h);
        auto bolt = [=](Vec2 p) {
            // The ends are set in by half the height, so the round caps, 0.28 of the height in
            // radius, stay 0.22 of it from the border and leave room for the glow.
            return SdSegment(p, {fh * 0.5f, fh * 0.5f}, {fw - fh * 0.5f, fh * 0.5f}, fh * 0.28f);
        };
        c.Glow(bolt, Color{1, 0.2f, 0.4f, 0.9f}, fh * 0.2f);
        c.Fill(bolt, [=](Vec2 p) { return Mix(kHot, Color::white(), p.x / fw); });
        look.bullet = SpriteOf(c, 16);
    }
    {
        int n = PixelsFor(44, ppu);
        Canvas c(n, n);
        float s = static_cast<float>(n);
        Vec2 centre{s * 0.5f, s * 0.5f};
        auto star = [=](Vec2 p) {
            Vec2 d = p - centre;
            float a = std::atan2(d.y, d.x), r = d.magnitude();
            // The edge swings between 0.36 s at the points and 0.04 s in the valleys, with one
            // point facing +x. The result is a difference along the ray from the centre, not a
            // true distance, so the glow's width varies round the star.
            float edge = s * (0.2f + 0.16f * std::cos(5 * a));  // five soft points
            return r - edge;
        };
        c.Glow(star, Color::Hex(0xffd34a, 0.7f), s * 0.06f);
        c.Fill(star, [=](Vec2 p) {
            return Mix(Color::white(), Color::Hex(0xffc21a), (p - centre).magnitude() / (s * 0.36f));
        });
        look.goalMarker = SpriteOf(c, 44);
    }
    {
        int w = PixelsFor(96, ppu), h = PixelsFor(64, ppu);
        Canvas c(w, h);
        float fw = static_cast<float>(w), fh = static_cast<float>(h);
        auto chevrons = [=](Vec2 p) {
            float d = 1e9f;
            for (float x0 : {fw * 0.12f, fw * 0.5f}) {
                // The two strokes of a chevron share this tip, and their round ends close the
                // corner. The tips fall at 0.46 and 0.84 of the width.
                Vec2 tip{x0 + fw * 0.34f, fh * 0.5f};
                d = std::min(d, SdSegment(p, {x0, fh * 0.14f}, tip, fh * 0.09f));
                d = std::min(d, SdSegment(p, {x0, fh * 0.86f}, tip, fh * 0.09f));
            }
            return d;
        };
        c.Glow(chevrons, Color::Hex(0xffd34a, 0.6f), fh * 0.06f);
        c.Fill(chevrons, Color::Hex(0xfff2b0));
        look.arrow = SpriteOf(c, 64);
    }
    return look;
}

}  // namespace scene
