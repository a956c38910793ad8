/*
 * Draws the interface's glyphs, round icon buttons and rounded panels, and hands them out as
 * shared sprites. A glyph is a distance function on a 128-pixel square, negative inside the shape,
 * which Canvas turns into pixels. The three public functions take the same path: look in a static
 * map, and on a miss ask ArtCache for the texture under a CacheKey, passing the function that
 * draws it, then wrap it in a sprite at 100 pixels per unit. The maps never drop an entry, so
 * sizes or colours that change continuously would keep adding sprites.
 */
#include "scene/art/ArtUi.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "scene/art/ArtCache.h"
#include "scene/art/Canvas.h"

namespace scene::ui_art {

namespace {

using art::Canvas;
using art::SdBox;
using art::SdCircle;
using art::SdSegment;
using art::SdTriangle;
using platform::Color;
using platform::Vec2;

constexpr int kIcon = 128;  // icon texture side; drawn at twice the size they show at 720p

// A cache key naming a picture's every parameter exactly (floats by their bits).
struct CacheKey {
    // The kind, then one "/" and number per value. Whatever a draw function depends on must go in,
    // or different pictures would share a key.
    std::string text;
    explicit CacheKey(const char* kind) : text(kind) {}
    CacheKey& operator<<(float v) {
        uint32_t bits;
        // Copying the bits keeps floats apart that decimal text would round to the same digits.
        // 1.0f is written as 1065353216.
        std::memcpy(&bits, &v, sizeof bits);
        text += "/" + std::to_string(bits);
        return *this;
    }
    CacheKey& operator<<(int v) {
        text += "/" + std::to_string(v);
        return *this;
    }
    CacheKey& operator<<(Color c) { return *this << c.r << c.g << c.b << c.a; }
};

// A ring's arc: the ring of radius r and width w around c, kept where the point lies right of
// c by more than `cut` (the sound waves).
float Arc(Vec2 p, Vec2 c, float r, float w, float cut) {
    float ring = std::fabs(SdCircle(p, c, r)) - w * 0.5f;
    // The larger distance keeps only what lies in both shapes. The outer sound wave, with r 28, w
    // 7 and cut 6 round x = 66, is a band from 24.5 to 31.5, shown right of x = 72.
    return std::max(ring, c.x + cut - p.x);
}

float Speaker(Vec2 p) {
    float box = SdBox(p, {38, 64}, {10, 13}, 2);
    // The cone's point starts at x = 44, inside the box, which ends at 48, so the two join without
    // a gap.
    float cone = SdTriangle(p, {44, 64}, {70, 36}, {70, 92});
    return std::min(box, cone);
}

float Star(Vec2 p, Vec2 c, float r, float inner) {
    // Distance to a five-pointed star by folding the plane into one spike's wedge.
    Vec2 q{p.x - c.x, c.y - p.y};
    // y was flipped above and x is passed first, so the angle is 0 straight up, where one spike
    // points.
    float a = std::atan2(q.x, q.y);
    float seg = 2 * 3.14159265f / 5;
    // fmod keeps its argument's sign, so whole turns are added first to make it positive. The
    // result lies within 36 degrees of the nearest spike: 80 degrees becomes 8.
    a = std::fmod(a + seg * 10.5f, seg) - seg * 0.5f;
    float len = q.magnitude();
    // The absolute value folds the wedge's two halves together, so a single edge, tip to valley,
    // serves all ten.
    Vec2 f{std::fabs(len * std::sin(a)), len * std::cos(a)};
    Vec2 tip{0, r}, valley{inner * std::sin(seg * 0.5f), inner * std::cos(seg * 0.5f)};
    // Signed distance to the segment tip-valley, negative on the centre's side.
    Vec2 e = valley - tip, w = f - tip;
    float h = platform::mathf::Clamp01(Vec2::Dot(w, e) / Vec2::Dot(e, e));
    float d = (w - e * h).magnitude();
    // The cross product tells the sides apart: at the centre it is -r times the valley's x, so
    // negative means inside.
    float side = e.x * w.y - e.y * w.x;
    return side > 0 ? d : -d;
}

// Coordinates are pixels of the kIcon square with y downward, so a change of kIcon means rescaling
// every number here. Parts are joined with min and cut with max.
float GlyphDistance(Glyph g, Vec2 p) {
    switch (g) {
        case Glyph::SoundFull:
            return std::min({Speaker(p), Arc(p, {66, 64}, 14, 7, 2), Arc(p, {66, 64}, 28, 7, 6)});
        case Glyph::SoundEffects:
            return std::min(Speaker(p), Arc(p, {66, 64}, 14, 7, 2));
        case Glyph::SoundOff:
            return std::min(
                {Speaker(p), SdSegment(p, {78, 50}, {100, 78}, 4), SdSegment(p, {100, 50}, {78, 78}, 4)});
        case Glyph::Pause:
            return std::min(SdBox(p, {50, 64}, {9, 28}, 3), SdBox(p, {78, 64}, {9, 28}, 3));
        case Glyph::Play:
            // Subtracting 2 grows the triangle by two pixels and rounds its corners.
            return SdTriangle(p, {48, 34}, {96, 64}, {48, 94}) - 2;
        case Glyph::Info:
            return std::min(SdCircle(p, {64, 38}, 8), SdBox(p, {64, 76}, {7, 22}, 3));
        case Glyph::Close:
            return std::min(SdSegment(p, {42, 42}, {86, 86}, 7), SdSegment(p, {86, 42}, {42, 86}, 7));
        case Glyph::Check:
            return std::min(SdSegment(p, {36, 66}, {56, 86}, 8), SdSegment(p, {56, 86}, {94, 44}, 8));
        case Glyph::Star:
            return Star(p, {64, 66}, 38, 16);
        case Glyph::Note:
            return std::min({SdCircle(p, {50, 86}, 13), SdBox(p, {60, 56}, {3.5f, 32}),
                             SdSegment(p, {62, 26}, {84, 42}, 5)});
        case Glyph::Retry: {
            float ring = std::fabs(SdCircle(p, {64, 66}, 26)) - 5;
            float gap = -std::min(p.x - 64, 52 - p.y);  // the top right quarter is left open
            float head = SdTriangle(p, {64, 26}, {86, 40}, {64, 54});
            return std::min(std::max(ring, gap), head);
        }
        case Glyph::Heart: {
            float l = SdCircle(p, {50, 54}, 17), r = SdCircle(p, {78, 54}, 17);
            float v = SdTriangle(p, {34, 60}, {94, 60}, {64, 96}) - 1;
            return std::min({l, r, v});
        }
        case Glyph::Hero:
            // The negated circle cuts a round hole up and left of the centre.
            return std::max(SdCircle(p, {64, 64}, 34), -SdCircle(p, {52, 52}, 9));
        case Glyph::Film:
            return std::min(SdBox(p, {56, 64}, {24, 18}, 4), SdTriangle(p, {78, 64}, {98, 48}, {98, 80}));
    }
    // Far outside everywhere, so a value with no case draws nothing.
    return 1e9f;
}

}  // namespace

std::shared_ptr<platform::Sprite> GlyphSprite(Glyph glyph) {
    static std::map<Glyph, std::shared_ptr<platform::Sprite>> cache;
    // A first request creates an empty slot, which the next test sees as a miss. References into a
    // std::map stay valid when other entries are added.
    auto& slot = cache[glyph];
    if (slot) return slot;
    auto draw = [glyph] {
        Canvas c(kIcon, kIcon);
        c.Fill([glyph](Vec2 p) { return GlyphDistance(glyph, p); }, Color::white());
        return c.ToTexture();
    };
    slot = platform::Sprite::Create(
        art::ArtCache::Get((CacheKey("glyph") << static_cast<int>(glyph)).text, draw), 100);
    return slot;
}

std::shared_ptr<platform::Sprite> IconButton(Glyph glyph, Color fill) {
    static std::map<std::tuple<int, float, float, float>, std::shared_ptr<platform::Sprite>> cache;
    auto& slot = cache[{static_cast<int>(glyph), fill.r, fill.g, fill.b}];
    if (slot) return slot;
    auto draw = [glyph, fill] {
        Canvas c(kIcon, kIcon);
        Vec2 centre{64, 64};
        c.Glow([=](Vec2 p) { return SdCircle(p, centre, 54); }, Color{0, 0, 0, 0.35f}, 5);
        c.Fill([=](Vec2 p) { return SdCircle(p, centre, 58); },
               [=](Vec2 p) {
                   // Full colour at the top, falling to 0.78 of it at y = 96 and staying there; y
                   // = 48 is halfway.
                   float light = platform::mathf::Clamp01((96 - p.y) / 96);
                   return art::Mix(art::Scale(fill, 0.78f), fill, light);
               });
        // Covers radii 54 to 58, so the ring ends flush with the face.
        c.Fill([=](Vec2 p) { return std::fabs(SdCircle(p, centre, 56)) - 2; }, Color{1, 1, 1, 0.35f});
        c.Fill([glyph](Vec2 p) { return GlyphDistance(glyph, p); }, Color::white());
        return c.ToTexture();
    };
    slot = platform::Sprite::Create(
        art::ArtCache::Get((CacheKey("icon") << static_cast<int>(glyph) << fill).text, draw), 100);
    return slot;
}

std::shared_ptr<platform::Sprite> Rounded(Vec2 size, float radius, Color fill, Color rim) {
    using Key = std::tuple<int, int, int, float, float, float, float, float, float, float, float>;
    static std::map<Key, std::shared_ptr<platform::Sprite>> cache;
    // Rounded sizes share a sprite: widths 199.6 and 200.4 both give 200. With at least 4 pixels,
    // half is never below 1 and the rim's box never below 0.
    int w = std::max(4, static_cast<int>(std::lround(size.x))),
        h = std::max(4, static_cast<int>(std::lround(size.y)));
    auto& slot =
        cache[{w, h, static_cast<int>(radius), fill.r, fill.g, fill.b, fill.a, rim.r, rim.g, rim.b, rim.a}];
    if (slot) return slot;
    auto draw = [=] {
        Canvas c(w, h);
        Vec2 centre{w * 0.5f, h * 0.5f}, half{w * 0.5f - 1, h * 0.5f - 1};
        c.Fill([=](Vec2 p) { return SdBox(p, centre, half, radius); },
               [=](Vec2 p) {
                   float light = platform::mathf::Clamp01(1 - p.y / static_cast<float>(h));
                   Color k = art::Mix(art::Scale(fill, 0.85f), fill, light);
                   // Puts back the caller's alpha, so the shading changes only the colour.
                   k.a = fill.a;
                   return k;
               });
        if (rim.a > 0)
            c.Fill(
                [=](Vec2 p) {
                    // The box and its corner radius both shrink by 1, which keeps the corners
                    // concentric. The two-pixel band round that outline then ends at the panel's
                    // own edge.
                    return std::fabs(SdBox(p, centre, half - Vec2{1, 1}, radius - 1)) - 1;
                },
                rim);
        return c.ToTexture();
    };
    slot = platform::Sprite::Create(
        art::ArtCache::Get((CacheKey("rounded") << w << h << radius << fill << rim).text, draw), 100);
    return slot;
}

}  // namespace scene::ui_art
