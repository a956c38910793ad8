#pragma once
// The level's colour language. One rule, kept everywhere: whatever ends a ball is drawn in the
// killers' hot pink to red, nothing harmless is, and the pushers wear the blocks' violet. The
// art draws its identifying colours from this table; a test reads it and checks each entry's
// hue against its role, so a new pink pick-up or a cyan spike fails the build's tests.

#include <cmath>

#include "platform/core/Math.h"

namespace scene::palette {

using platform::Color;

enum class Role {
    Killer,    // touching it ends a ball (or takes its shield)
    Pusher,    // it shoves balls but never ends one
    Harmless,  // pick-ups, particles, goal lines, decorations
};

// --- Killers: spikes of every kind, spikles, turrets and their bullets, the black hole's core ---
inline constexpr Color kSpikeHot = Color::Hex(0xff2e7e);
inline constexpr Color kSpikeDeep = Color::Hex(0x7a0a4a);
// The rare spike: three teeth instead of two and a redder pink, so it still stands out as rare.
inline constexpr Color kRareHot = Color::Hex(0xff3348);
inline constexpr Color kRareDeep = Color::Hex(0x8a0a22);
inline constexpr Color kBulletHit = Color::Hex(0xff8ab5);
inline constexpr Color kHoleCore = Color::Hex(0xff4f8f);

// --- Pushers: the blocks' violet and neon edge ---
inline constexpr Color kPusher = Color::Hex(0x3a2a9c);
inline constexpr Color kPusherDark = Color::Hex(0x23186a);
inline constexpr Color kPusherNeon = Color::Hex(0x7f8cff);
inline constexpr Color kHoleSwirl = Color::Hex(0xb36bff);

// --- Harmless ---
inline constexpr Color kOrb = Color::Hex(0x38e8ff);
inline constexpr Color kSparkle = Color::Hex(0xffe66b);
inline constexpr Color kGem = Color::Hex(0xffb43d);  // the diamond particle: amber, once pink
inline constexpr Color kRing = Color::Hex(0x7dff6b);
inline constexpr Color kGoal = Color::Hex(0x3dfcff);
inline constexpr Color kMagnet = Color::Hex(0xffd34d);
inline constexpr Color kShield = Color::Hex(0x7fe6ff);
inline constexpr Color kFreeze = Color::Hex(0xbfe9ff);
inline constexpr Color kSong = Color::Hex(0x9dff7a);
inline constexpr Color kSkin = Color::Hex(0xffb860);
inline constexpr Color kCrystal = Color::Hex(0xffe08a);
// A spikle's path is only a track: pale and unsaturated, so it reads as neither.
inline constexpr Color kTrack = Color::Hex(0xe0dcf0);
inline constexpr Color kBestFlag = Color::Hex(0xffd23d);
inline constexpr Color kHint = Color::Hex(0xfff1c4);
// The backdrop's tints and its soft shapes: blues, violet-blue and teal, never pink.
inline constexpr Color kBackdropTints[] = {Color::Hex(0x8f86c9), Color::Hex(0x86a3c9), Color::Hex(0x86c9c0)};
inline constexpr Color kShapeTints[] = {Color::Hex(0x6b5fd0), Color::Hex(0x5f8fd0), Color::Hex(0x5fd0c2)};

// `c` at opacity `a`.
inline constexpr Color Alpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

struct Swatch {
    const char* what;
    Role role;
    Color color;
};

inline constexpr Swatch kSwatches[] = {
    {"spike", Role::Killer, kSpikeHot},
    {"spike shade", Role::Killer, kSpikeDeep},
    {"rare spike", Role::Killer, kRareHot},
    {"rare spike shade", Role::Killer, kRareDeep},
    {"spikle", Role::Killer, kSpikeHot},
    {"turret", Role::Killer, kSpikeHot},
    {"bullet", Role::Killer, kSpikeHot},
    {"bullet hit", Role::Killer, kBulletHit},
    {"black hole core", Role::Killer, kHoleCore},
    {"troll ball", Role::Pusher, kPusher},
    {"cross", Role::Pusher, kPusherDark},
    {"pusher edge", Role::Pusher, kPusherNeon},
    {"black hole swirl", Role::Pusher, kHoleSwirl},
    {"orb particle", Role::Harmless, kOrb},
    {"sparkle particle", Role::Harmless, kSparkle},
    {"gem particle", Role::Harmless, kGem},
    {"ring particle", Role::Harmless, kRing},
    {"goal line", Role::Harmless, kGoal},
    {"magnet", Role::Harmless, kMagnet},
    {"shield", Role::Harmless, kShield},
    {"freeze", Role::Harmless, kFreeze},
    {"song", Role::Harmless, kSong},
    {"skin", Role::Harmless, kSkin},
    {"crystal", Role::Harmless, kCrystal},
    {"spikle track", Role::Harmless, kTrack},
    {"best flag", Role::Harmless, kBestFlag},
    {"hint", Role::Harmless, kHint},
    {"backdrop violet", Role::Harmless, kBackdropTints[0]},
    {"backdrop blue", Role::Harmless, kBackdropTints[1]},
    {"backdrop teal", Role::Harmless, kBackdropTints[2]},
    {"shape violet", Role::Harmless, kShapeTints[0]},
    {"shape blue", Role::Harmless, kShapeTints[1]},
    {"shape teal", Role::Harmless, kShapeTints[2]},
};

// Hue in degrees [0, 360) and saturation [0, 1] (HSV).
inline float Hue(Color c) {
    float mx = std::fmax(c.r, std::fmax(c.g, c.b)), mn = std::fmin(c.r, std::fmin(c.g, c.b));
    float d = mx - mn;
    if (d <= 0) return 0;
    float h = mx == c.r   ? std::fmod((c.g - c.b) / d, 6.0f)
              : mx == c.g ? (c.b - c.r) / d + 2
                          : (c.r - c.g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}
inline float Saturation(Color c) {
    float mx = std::fmax(c.r, std::fmax(c.g, c.b)), mn = std::fmin(c.r, std::fmin(c.g, c.b));
    return mx <= 0 ? 0 : (mx - mn) / mx;
}
// Degrees between two hues, 0 to 180.
inline float HueDistance(float a, float b) {
    float d = std::fabs(a - b);
    return d > 180 ? 360 - d : d;
}

// The killers' family: within 25 degrees of 340 (magenta-pink to red) and saturated enough to
// read as a colour. Harmless colours keep a further 20 degrees clear of it, or are pale.
inline constexpr float kKillerHue = 340, kKillerSpread = 25, kHarmlessMargin = 20;
inline constexpr float kColourful = 0.3f;
inline bool InKillerFamily(Color c) {
    return Saturation(c) >= kColourful && HueDistance(Hue(c), kKillerHue) <= kKillerSpread;
}
inline bool NearKillerFamily(Color c) {
    return Saturation(c) >= kColourful && HueDistance(Hue(c), kKillerHue) <= kKillerSpread + kHarmlessMargin;
}
// The pushers' violet: 225 to 285 degrees.
inline bool InPusherFamily(Color c) {
    float h = Hue(c);
    return Saturation(c) >= kColourful && h >= 225 && h <= 285;
}

}  // namespace scene::palette
