// The hazards' and pick-ups' pictures. Texture y runs downward (row 0 at the top).

#include "scene/art/ArtHazards.h"

#include <cmath>
#include <string>

#include "scene/art/Art.h"
#include "scene/art/ArtCache.h"
#include "scene/art/Canvas.h"
#include "scene/art/Glow.h"
#include "scene/art/Palette.h"

namespace scene {

namespace art {

namespace {
constexpr float kTau = 2 * platform::kPi;

Color WithA(Color c, float a) {
    c.a = a;
    return c;
}

// Angle 0 points up the picture and angles grow clockwise, because y runs downward: a = kTau / 4
// gives {centre.x + r, centre.y}.
Vec2 Polar(Vec2 centre, float r, float a) {
    return {centre.x + r * std::sin(a), centre.y - r * std::cos(a)};
}

// The killers' colours: those of the floor and ceiling spikes.
const Color kHot = palette::kSpikeHot;
const Color kDeep = palette::kSpikeDeep;
const Color kEdge = Color::Hex(0xffc2dc);
// The pushers' colours: those of the blocks.
const Color kPanel = palette::kPusher;
const Color kPanelDark = palette::kPusherDark;
const Color kNeon = palette::kPusherNeon;
}  // namespace

std::shared_ptr<platform::Texture> DrawSpikle(int n) {
    Canvas c(n, n);
    float s = static_cast<float>(n);
    Vec2 centre{s * 0.5f, s * 0.5f};
    // The teeth span 64 of the picture's 76 units: the rest is room for the glow to end in.
    float k = 64.0f / HazardArt::kSpikle;
    // k is 64/76, about 0.842, so the tips stand about 0.396 s from the centre. That leaves about
    // 0.104 s to the border, more than the 0.075 s given to the glow below.
    float body = s * 0.3f * k, tipR = s * 0.47f * k;
    const int teeth = 10;
    // Disc and teeth are joined by taking the smallest distance. The base corners of a tooth sit
    // at 0.8 of the body's radius, inside the disc, so no gap opens between tooth and body.
    auto spikes = [=](Vec2 p) {
        float d = SdCircle(p, centre, body);
        for (int i = 0; i < teeth; ++i) {
            float a = kTau * static_cast<float>(i) / teeth;
            // Half a tooth's base as an angle: teeth are 36 degrees apart, so a base takes about
            // 11.5 degrees to either side and leaves 13 free before the next one.
            float w = kTau / teeth * 0.32f;
            d = std::min(d, SdTriangle(p, Polar(centre, body * 0.8f, a - w),
                                       Polar(centre, body * 0.8f, a + w), Polar(centre, tipR, a)));
        }
        return d;
    };
    // The glow goes down first, so that the fills after it cover the part lying over the body.
    BoundedGlow(c, spikes, Color{kHot.r, kHot.g, kHot.b, 0.5f}, s * 0.075f);
    c.Fill(spikes, [=](Vec2 p) {
        float t = (p - centre).magnitude() / tipR;
        return Mix(Scale(kHot, 1.2f), kDeep, SmoothStep(0.2f, 1.0f, t));
    });
    // The outline's distance is negative only where the shape's own lies between -line and 0, so
    // the band stays inside the edge and does not widen the shape. The floor of one pixel matters
    // in small pictures: at n = 30 the share would be 0.75.
    float line = std::max(1.0f, s * 0.025f);
    c.Fill([=](Vec2 p) { return std::fabs(spikes(p) + line * 0.5f) - line * 0.5f; }, kEdge);
    // A bright eye in the middle: the part that pulses reads as alive.
    c.Fill([=](Vec2 p) { return SdCircle(p, centre, s * 0.1f * k); }, Color::Hex(0xfff0f6));
    c.Fill(
        [=](Vec2 p) {
            // Offset and radius add up to about 0.067 s k, less than the eye's 0.1 s k, so the
            // pupil stays within the eye.
            return SdCircle(p, centre + Vec2{s * 0.02f, s * 0.01f} * k, s * 0.045f * k);
        },
        kDeep);
    return c.ToTexture();
}

std::shared_ptr<platform::Texture> DrawTrollBall(int n) {
    Canvas c(n, n);
    float s = static_cast<float>(n);
    Vec2 centre{s * 0.5f, s * 0.5f};
    // The ball reaches to half a pixel from the border: at n = 40 its radius is 19.5.
    float r = s * 0.5f - 0.5f;
    auto ball = [=](Vec2 p) { return SdCircle(p, centre, r); };
    c.Fill(ball, [=](Vec2 p) {
        // The light is centred up and to the left and fades to 0 at 1.6 r from there. The far edge
        // of the ball is about 1.53 r away, so it is almost fully dark.
        float light = platform::mathf::Clamp01(
            1.0f - (p - (centre + Vec2{-r * 0.35f, -r * 0.4f})).magnitude() / (r * 1.6f));
        return Mix(kPanelDark, Color::Hex(0x6a5ae0), light);
    });
    // A band round the middle, so its spin shows.
    c.Fill([=](Vec2 p) { return std::max(ball(p), std::fabs(p.y - centre.y) - s * 0.07f); },
           Color::Hex(0xc6ccff, 0.9f));
    float line = std::max(1.0f, s * 0.05f);
    c.Fill([=](Vec2 p) { return std::fabs(ball(p) + line * 0.5f) - line * 0.5f; }, kNeon);
    return c.ToTexture();
}

std::shared_ptr<platform::Texture> DrawCross(int n) {
    Canvas c(n, n);
    float s = static_cast<float>(n);
    Vec2 centre{s * 0.5f, s * 0.5f};
    // thick is half a bar's width, since SdBox takes half sizes: at 176 units a bar is 26.4 wide.
    float arm = s * 0.5f - 1, thick = s * 0.075f;
    auto cross = [=](Vec2 p) {
        return std::min(SdBox(p, centre, {arm, thick}, thick * 0.6f),
                        SdBox(p, centre, {thick, arm}, thick * 0.6f));
    };
    c.Fill(cross, [=](Vec2 p) {
        float t = (p - centre).magnitude() / arm;
        return Mix(kPanel, kPanelDark, t);
    });
    // Unlike the ball's edge, this line is set in by its own width: it covers distances from -2
    // line to -line, leaving a strip of panel colour outside it.
    float line = std::max(1.0f, s * 0.012f);
    c.Fill([=](Vec2 p) { return std::fabs(cross(p) + line * 1.5f) - line * 0.5f; },
           Color::Hex(0x7f8cff, 0.95f));
    // The pin at the hub.
    c.Fill([=](Vec2 p) { return SdCircle(p, centre, thick * 1.2f); }, Color::Hex(0xc6ccff));
    c.Fill([=](Vec2 p) { return SdCircle(p, centre, thick * 0.5f); }, kPanelDark);
    return c.ToTexture();
}

std::shared_ptr<platform::Texture> DrawBlackHole(int n) {
    Canvas c(n, n);
    float s = static_cast<float>(n);
    Vec2 centre{s * 0.5f, s * 0.5f};
    float outer = s * 0.48f, core = s * 0.2f;
    // Swirl arms falling into the core.
    c.Paint([=](Vec2 p) {
        Vec2 d = p - centre;
        float r = d.magnitude();
        if (r > outer) return Color{0, 0, 0, 0};
        float a = std::atan2(d.y, d.x);
        // The angle term makes three arms, and since 3a jumps by whole turns where atan2 wraps, no
        // seam shows. The logarithm shifts the phase with the radius, which winds the arms: from
        // outer to core it changes by about 7.9 radians, turning an arm by some 150 degrees.
        // Clamping r to 1 keeps the logarithm finite at the centre.
        float spiral = 0.5f + 0.5f * std::cos(3 * a + 9.0f * std::log(std::max(r, 1.0f) / outer));
        // The larger edge comes first, so the ramp runs inward: 0 at the outer radius, where the
        // swirl vanishes, and 1 at the core.
        float fade = SmoothStep(outer, core, r);
        return WithA(Mix(Color::Hex(0x2a0a5e), palette::kHoleSwirl, spiral * fade * 0.9f),
                     fade * (0.5f + 0.5f * spiral));
    });
    auto hole = [=](Vec2 p) { return SdCircle(p, centre, core); };
    // The core ends a ball that lands in blocks from it: it glows in the killers' pink.
    c.Glow(hole, WithA(palette::kHoleCore, 0.9f), s * 0.05f);
    // Painted after the swirl and the glow, so the dark disc hides both inside the core and the
    // pink shows only round it.
    c.Fill(hole, Color::Hex(0x05020c));
    float rim = std::max(1.0f, s * 0.025f);
    c.Fill([=](Vec2 p) { return std::fabs(hole(p) + rim) - rim * 0.5f; }, palette::kHoleCore);
    return c.ToTexture();
}

// Paints from back to front: glow, dark face, tinted border, icon. The badge distance drives the
// first three, so changing an outline changes them together; the icon is chosen separately and
// filled last.
std::shared_ptr<platform::Texture> DrawPowerup(int n, Badge kind) {
    Canvas c(n, n);
    float s = static_cast<float>(n);
    Vec2 centre{s * 0.5f, s * 0.5f};
    float r = s * 0.42f;
    Color tint = kind == Badge::Magnet   ? palette::kMagnet
                 : kind == Badge::Shield ? palette::kShield
                 : kind == Badge::Freeze ? palette::kFreeze
                 : kind == Badge::Song   ? palette::kSong
                                         : palette::kSkin;
    // Each kind has its own outline as well as its icon, so that no one needs the colours to
    // tell them apart: a disc (magnet), a hexagon (shield), a diamond (freeze), a rounded square
    // (song) and a disc with a second rim (skin).
    auto badge = [=](Vec2 p) {
        // Folding by absolute values leaves one quarter to work out; the hexagon and the diamond
        // get the other three by symmetry.
        Vec2 q{std::fabs(p.x - centre.x), std::fabs(p.y - centre.y)};
        switch (kind) {
            case Badge::Shield:
                // 0.866 and 0.5 are the cosine and sine of 30 degrees, the direction the slanted
                // sides face. The top and bottom sides are flat, at 0.9 r from the centre.
                return std::max(q.y, q.x * 0.866f + q.y * 0.5f) - r * 0.9f;
            case Badge::Freeze:
                // The tips lie 1.2 r from the centre. The factor 1/sqrt(2) turns the sum of x and
                // y into a distance in pixels, so line widths mean the same here as on the disc.
                return (q.x + q.y - r * 1.2f) * 0.7071f;
            case Badge::Song:
                return SdBox(p, centre, {r * 0.86f, r * 0.86f}, r * 0.25f);
            default:
                return SdCircle(p, centre, r);
        }
    };
    BoundedGlow(c, badge, WithA(tint, 0.6f), s * 0.07f);
    c.Fill(badge, Color::Hex(0x120a30, 0.9f));
    float line = std::max(1.0f, s * 0.05f);
    c.Fill([=](Vec2 p) { return std::fabs(badge(p) + line * 0.5f) - line * 0.5f; }, tint);
    if (kind == Badge::Skin)
        c.Fill([=](Vec2 p) { return std::fabs(badge(p) + line * 2.6f) - line * 0.4f; }, WithA(tint, 0.8f));
    float u = s * 0.2f;  // icon half-size
    float w = std::max(1.0f, s * 0.06f);
    // Each case below must set this, as the last fill uses it for every kind; a new Badge needs
    // its own case.
    Canvas::Distance icon;
    switch (kind) {
        case Badge::Magnet:  // a horseshoe opening downward
            icon = [=](Vec2 p) {
                Vec2 q = p - centre;
                float ring = std::fabs((q - Vec2{0, -u * 0.1f}).magnitude() - u * 0.7f) - w;
                // Keeps only the half of the ring above y = -0.1 u. The legs start at that height,
                // centred on the ring's radius and equally thick, so the joints are flush.
                float upper = std::max(ring, q.y + u * 0.1f - 0.0f);
                float legs = std::min(SdBox(p, centre + Vec2{-u * 0.7f, u * 0.35f}, {w, u * 0.45f}),
                                      SdBox(p, centre + Vec2{u * 0.7f, u * 0.35f}, {w, u * 0.45f}));
                return std::min(upper, legs);
            };
            break;
        case Badge::Shield:
            icon = [=](Vec2 p) {
                // The box ends at y = 0.15 u while the triangle starts at y = 0, so they overlap
                // and no seam shows between them.
                float top = SdBox(p, centre + Vec2{0, -u * 0.35f}, {u * 0.75f, u * 0.5f}, u * 0.1f);
                float point = SdTriangle(p, centre + Vec2{-u * 0.75f, 0}, centre + Vec2{u * 0.75f, 0},
                                         centre + Vec2{0, u});
                return std::min(top, point);
            };
            break;
        case Badge::Freeze:  // a snowflake: three crossed bars
            icon = [=](Vec2 p) {
                float d = 1e9f;
                for (int i = 0; i < 3; ++i) {
                    // Bars at 0, 60 and 120 degrees run through the centre, so three of them make
                    // six arms.
                    float a = platform::kPi * static_cast<float>(i) / 3;
                    d = std::min(
                        d, SdSegment(p, Polar(centre, u, a), Polar(centre, u, a + platform::kPi), w * 0.8f));
                }
                return d;
            };
            break;
        case Badge::Song:  // a note
            icon = [=](Vec2 p) {
                float head = SdCircle(p, centre + Vec2{-u * 0.3f, u * 0.55f}, u * 0.35f);
                // The stem runs from -0.85 u, where the flag starts, down to 0.55 u, the height of
                // the head's centre.
                float stem = SdBox(p, centre + Vec2{u * 0.05f - w * 0.5f, -u * 0.15f}, {w * 0.7f, u * 0.7f});
                float flag = SdSegment(p, centre + Vec2{u * 0.05f, -u * 0.85f},
                                       centre + Vec2{u * 0.6f, -u * 0.4f}, w * 0.8f);
                return std::min(head, std::min(stem, flag));
            };
            break;
        case Badge::Skin:  // a small ball with a highlight
            icon = [=](Vec2 p) { return std::fabs(SdCircle(p, centre, u * 0.8f)) - w; };
            // The highlight is a separate fill because the icon itself is only a ring here.
            c.Fill(
                [=](Vec2 p) {
                    return SdCircle(p, centre + Vec2{-u * 0.25f, -u * 0.25f}, u * 0.22f);
                },
                tint);
            break;
    }
    c.Fill(icon, tint);
    return c.ToTexture();
}

}  // namespace art

namespace {
// The density comes from the texture's real height, so the sprite is worldHeight units tall
// however its size was rounded to pixels: 152 pixels for 76 units gives 2.
std::shared_ptr<platform::Sprite> Make(std::shared_ptr<platform::Texture> t, float worldHeight) {
    return platform::Sprite::Create(t, t->height() / worldHeight, {0.5f, 0.5f});
}
}  // namespace

// Returns the same object each time and replaces its sprites in place when the density changes. A
// caller that copied a sprite pointer keeps the old picture until it asks again.
const HazardArt& HazardLook() {
    static HazardArt look;
    static float drawnAt = 0;
    float ppu = Art::Get().pixelsPerUnit();
    if (ppu == drawnAt) return look;
    drawnAt = ppu;
    using namespace art;
    // Cached by name and size; the cache file is of this density.
    auto get = [](const char* name, int n, auto draw) {
        // The drawing is passed as a function, so it is for the cache to run it. A 152-pixel
        // spikle gets the key "spikle/152".
        return ArtCache::Get(std::string(name) + "/" + std::to_string(n), [&] { return draw(n); });
    };
    look.spikle = Make(get("spikle", PixelsFor(HazardArt::kSpikle, ppu), DrawSpikle), HazardArt::kSpikle);
    look.trollBall =
        Make(get("troll-ball", PixelsFor(HazardArt::kTrollBall, ppu), DrawTrollBall), HazardArt::kTrollBall);
    look.cross = Make(get("cross", PixelsFor(HazardArt::kCross, ppu), DrawCross), HazardArt::kCross);
    look.blackHole =
        Make(get("black-hole", PixelsFor(HazardArt::kBlackHole, ppu), DrawBlackHole), HazardArt::kBlackHole);
    int badge = PixelsFor(HazardArt::kPowerup, ppu);
    auto powerup = [&](const char* name, Badge kind) {
        // The five badges share one size, so only the name keeps their cache keys apart. The
        // lambda binds the kind because get calls draw with the size alone.
        return Make(get(name, badge, [kind](int n) { return DrawPowerup(n, kind); }), HazardArt::kPowerup);
    };
    look.magnet = powerup("badge-magnet", Badge::Magnet);
    look.shield = powerup("badge-shield", Badge::Shield);
    look.freeze = powerup("badge-freeze", Badge::Freeze);
    look.song = powerup("badge-song", Badge::Song);
    look.skin = powerup("badge-skin", Badge::Skin);
    return look;
}

}  // namespace scene
