#pragma once
// Pixel arithmetic of the software rasteriser, shared by its quad and convex-shape paths.
// Only SoftwareRaster*.cpp include it.
//
// Two alpha blends are in use and both are kept bit for bit, so frames stay identical to the
// ones the pixel tests and screenshots were made with: runs of source pixels (BlendRow) round
// each of the two products separately, two pixels at a time, and a lone last pixel rounds
// their sum once; flat rectangles (FlatRow) round the sum once everywhere.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace platform::raster {

// x * y / 255, rounded, for bytes.
[[gnu::always_inline]] inline uint32_t Mul255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

[[gnu::always_inline]] inline uint32_t Word(Color32 c) {
    uint32_t w;
    std::memcpy(&w, &c, 4);
    return w;
}

[[gnu::always_inline]] inline Color32 FromWord(uint32_t w) {
    Color32 c;
    std::memcpy(static_cast<void*>(&c), &w, 4);
    return c;
}

inline bool White(Color32 c) {
    return Word(c) == 0xffffffffu;
}

[[gnu::always_inline]] inline Color32 Tint(Color32 s, Color32 v) {
    return {static_cast<uint8_t>(Mul255(s.r, v.r)), static_cast<uint8_t>(Mul255(s.g, v.g)),
            static_cast<uint8_t>(Mul255(s.b, v.b)), static_cast<uint8_t>(Mul255(s.a, v.a))};
}

// One rounding of s * a + d * (255 - a); red and blue share one 32-bit product.
[[gnu::always_inline]] inline Color32 Over(Color32 d, Color32 s) {
    uint32_t a = s.a;
    if (a == 0) return d;
    if (a == 255) return {s.r, s.g, s.b, 255};
    uint32_t sv = Word(s), dv = Word(d);
    uint32_t ia = 255 - a;
    uint32_t rb = (sv & 0x00ff00ffu) * a + (dv & 0x00ff00ffu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t g = ((sv >> 8) & 0xffu) * a + ((dv >> 8) & 0xffu) * ia + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xffu;
    return {static_cast<uint8_t>(rb), static_cast<uint8_t>(g), static_cast<uint8_t>(rb >> 16), 255};
}

// The frame is opaque: only its colour channels change.
[[gnu::always_inline]] inline void Blend(Color32& d, Color32 s, BlendMode mode) {
    uint32_t a = s.a;
    if (a == 0) return;
    if (mode == BlendMode::Additive) {
        d.r = static_cast<uint8_t>(std::min<uint32_t>(255, d.r + Mul255(s.r, a)));
        d.g = static_cast<uint8_t>(std::min<uint32_t>(255, d.g + Mul255(s.g, a)));
        d.b = static_cast<uint8_t>(std::min<uint32_t>(255, d.b + Mul255(s.b, a)));
        return;
    }
    d = Over(d, s);
}

// (1 - w) * p + w * q per channel, w in 1/256ths; no channel can carry into the next, as
// each sum stays below 256 * 256.
[[gnu::always_inline]] inline uint32_t LerpWord(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t iw = 256 - w;
    uint32_t rb = (((p & 0x00ff00ffu) * iw + (q & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    uint32_t ga = ((((p >> 8) & 0x00ff00ffu) * iw + ((q >> 8) & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    return rb | (ga << 8);
}

// Where a bilinear sample reads along one texture axis: two texels and the weight of the
// second, in 1/256ths. 24.8 fixed point, half a texel back so that weights are about texel
// centres; edges clamped.
struct Tap {
    int i0, i1;
    uint32_t w;
};

[[gnu::always_inline]] inline Tap TapAt(float coord, float sizeTimes256, int size) {
    int f = static_cast<int>(coord * sizeTimes256 + 65536.0f) - 65536 - 128;
    int i = f >> 8;
    return {std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1), static_cast<uint32_t>(f & 255)};
}

// Bilinear sample at texture coordinates (u, t). Used where texels and pixels do not line up
// (scaled or turned sprites, strips): nearest sampling would show the ragged stair steps the
// art's smooth edges were drawn to avoid.
[[gnu::always_inline]] inline uint32_t Bilinear(const uint32_t* texels, int tw, const Tap& x, const Tap& y) {
    const uint32_t* r0 = texels + static_cast<size_t>(y.i0) * tw;
    const uint32_t* r1 = texels + static_cast<size_t>(y.i1) * tw;
    uint32_t top = LerpWord(r0[x.i0], r0[x.i1], x.w);
    uint32_t bottom = LerpWord(r1[x.i0], r1[x.i1], x.w);
    return LerpWord(top, bottom, y.w);
}

// Truncation equals floor for the non-negative values that matter; negatives clamp to 0.
[[gnu::always_inline]] inline int TexelIndex(float t, int size) {
    float f = t * static_cast<float>(size);
    if (!(f > 0)) return 0;
    int i = static_cast<int>(f);
    return i >= size ? size - 1 : i;
}

// Bilinear taps of a run of pixels, one entry per pixel: texel columns x0, x1 with the weight
// wx of x1, and row offsets (row index times the texture width) y0, y1 with the weight wy of
// y1. With `oneRow` the y entries hold one value for the whole run.
struct TapRun {
    const int* x0;
    const int* x1;
    const uint16_t* wx;
    const int* y0;
    const int* y1;
    const uint16_t* wy;
    bool oneRow = false;
};

// The samples Bilinear() gives, for `n` pixels, into `out`.
void BilinearRun(const uint32_t* texels, const TapRun& taps, int n, uint32_t* out);

// Two pixels per vector in 16-bit lanes (the compiler turns these vector types into SSE2
// here, WebAssembly SIMD on the web). Every sum below stays under 65536.
using U8x8 = uint8_t __attribute__((vector_size(8)));
using U16x8 = uint16_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline U16x8 AlphaLanes(U16x8 v) {
#if defined(__clang__)
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
#else
    return __builtin_shuffle(v, U16x8{3, 3, 3, 3, 7, 7, 7, 7});
#endif
}

// x * y / 255 per lane, rounded (x, y <= 255).
[[gnu::always_inline]] inline U16x8 MulLanes(U16x8 x, U16x8 y) {
    U16x8 t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

[[gnu::always_inline]] inline U16x8 Load2(const Color32* p) {
    U8x8 b;
    std::memcpy(&b, p, 8);
    return __builtin_convertvector(b, U16x8);
}

[[gnu::always_inline]] inline void Store2(Color32* p, U16x8 v) {
    U8x8 b = __builtin_convertvector(v, U8x8);
    std::memcpy(static_cast<void*>(p), &b, 8);
}

[[gnu::always_inline]] inline U16x8 Lanes(Color32 c) {
    return U16x8{c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a};
}

constexpr U16x8 kFull{255, 255, 255, 255, 255, 255, 255, 255};
constexpr U16x8 kOpaque{0, 0, 0, 255, 0, 0, 0, 255};

// Blends a pair of pixels: pairs are the unit the rounding depends on.
template <bool kTinted, BlendMode kMode>
[[gnu::always_inline]] inline void BlendPair(Color32* out, const Color32* src, U16x8 tv) {
    U16x8 sv = Load2(src), dv = Load2(out);
    if (kTinted) sv = MulLanes(sv, tv);
    U16x8 a = AlphaLanes(sv);
    U16x8 r;
    if (kMode == BlendMode::Additive) {
        U16x8 add = dv + MulLanes(sv, a);
        r = add > kFull ? kFull : add;
    } else {
        r = MulLanes(sv, a) + MulLanes(dv, kFull - a);
    }
    Store2(out, r | kOpaque);
}

// Up to four pixels of a thin shape's row with BlendRow's rounding (pairs in lanes, a lone
// last pixel rounded once), without the call.
[[gnu::always_inline]] inline void BlendFew(Color32* out, const Color32* src, int n, BlendMode mode) {
    const U16x8 white = Lanes({255, 255, 255, 255});
    int i = 0;
    if (mode == BlendMode::Additive) {
        for (; i + 1 < n; i += 2) BlendPair<false, BlendMode::Additive>(out + i, src + i, white);
    } else {
        for (; i + 1 < n; i += 2) BlendPair<false, BlendMode::Alpha>(out + i, src + i, white);
    }
    if (i < n) Blend(out[i], src[i], mode);
}

// `n` source pixels, tinted, blended onto `out`.
void BlendRow(Color32* out, const Color32* src, int n, Color32 tint, BlendMode mode);
// `n` pixels of one colour blended onto `out`.
void FlatRow(Color32* out, int n, Color32 color, BlendMode mode);

}  // namespace platform::raster
