#include "platform/render/SoftwarePixels.h"

// The row loops are built twice on x86-64 Linux, for AVX2 and for the baseline, and the
// loader picks one for the machine: the vectors of four pixels then fill one register. Not in
// sanitizer builds: the loader runs the picker before the sanitizer's runtime is up, and an
// instrumented picker crashes the program at start.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define TICLES_WIDE_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define TICLES_WIDE_KERNEL
#endif

namespace platform::raster {

namespace {

// Four pixels per vector, BlendPair's lanes twice over: with 256-bit registers one
// instruction does what two did, to the same bits. (Written out without helpers: a function
// returning a 32-byte vector would change the baseline build's calling convention.)
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U16x16 = uint16_t __attribute__((vector_size(32)));

template <bool kTinted, BlendMode kMode>
[[gnu::always_inline]] inline void BlendQuad(Color32* out, const Color32* src, const U16x16& tv) {
    U8x16 sb, db;
    std::memcpy(&sb, src, 16);
    std::memcpy(&db, out, 16);
    U16x16 sv = __builtin_convertvector(sb, U16x16), dv = __builtin_convertvector(db, U16x16);
    const U16x16 full = U16x16{} + 255;
    if (kTinted) {
        U16x16 t = sv * tv + 128;
        sv = (t + (t >> 8)) >> 8;
    }
#if defined(__clang__)
    U16x16 a = __builtin_shufflevector(sv, sv, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
#else
    U16x16 a = __builtin_shuffle(sv, U16x16{3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15});
#endif
    U16x16 t = sv * a + 128;
    U16x16 r = (t + (t >> 8)) >> 8;
    if (kMode == BlendMode::Additive) {
        r += dv;
        r = r > full ? full : r;
    } else {
        U16x16 u = dv * (full - a) + 128;
        r += (u + (u >> 8)) >> 8;
    }
    const U16x16 opaque{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    U8x16 b = __builtin_convertvector(r | opaque, U8x16);
    std::memcpy(static_cast<void*>(out), &b, 16);
}

template <bool kTinted, BlendMode kMode>
[[gnu::always_inline]] inline void BlendRowT(Color32* out, const Color32* src, int n, Color32 tint) {
    const U16x8 tv = Lanes(tint);
    const U16x16 tv4{tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a,
                     tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a};
    int i = 0;
    for (; i + 3 < n; i += 4) {
        // Sprites are mostly fully opaque or fully clear: such a group needs no arithmetic.
        uint32_t w0 = Word(src[i]), w1 = Word(src[i + 1]), w2 = Word(src[i + 2]), w3 = Word(src[i + 3]);
        if (((w0 | w1 | w2 | w3) >> 24) == 0) continue;
        if (!kTinted && kMode == BlendMode::Alpha && ((w0 & w1 & w2 & w3) >> 24) == 255) {
            std::memcpy(static_cast<void*>(out + i), src + i, 16);
            continue;
        }
        BlendQuad<kTinted, kMode>(out + i, src + i, tv4);
    }
    if (i + 1 < n) {
        BlendPair<kTinted, kMode>(out + i, src + i, tv);
        i += 2;
    }
    if (i < n) Blend(out[i], kTinted ? Tint(src[i], tint) : src[i], kMode);
}

// (1 - w) * p + w * q per lane for two pixels, w in 1/256ths: LerpWord in lanes.
[[gnu::always_inline]] inline U16x8 LerpLanes(U16x8 p, U16x8 q, U16x8 w) {
    return (p * (U16x8{} + 256 - w) + q * w) >> 8;
}

[[gnu::always_inline]] inline U16x8 PairLanes(uint32_t a, uint32_t b) {
    uint32_t ab[2] = {a, b};
    U8x8 v;
    std::memcpy(&v, ab, 8);
    return __builtin_convertvector(v, U16x8);
}

[[gnu::always_inline]] inline U16x8 WeightLanes(uint16_t a, uint16_t b) {
    return U16x8{a, a, a, a, b, b, b, b};
}

template <bool kOneRow>
void BilinearRunT(const uint32_t* texels, const TapRun& taps, int n, uint32_t* out) {
    // A copy of the tap pointers: the byte-wise stores below could otherwise overwrite them, as
    // far as the compiler knows, and it would reload all six for every pair of pixels.
    if (n <= 0) return;
    const TapRun t = taps;
    // One row for the whole run: its rows and weight once, not per pair.
    const uint32_t* row0 = texels + t.y0[0];
    const uint32_t* row1 = texels + t.y1[0];
    const U16x8 rowWeight = WeightLanes(t.wy[0], t.wy[0]);
    int k = 0;
    for (; k + 1 < n; k += 2) {
        const int j = kOneRow ? 0 : k, j1 = kOneRow ? 0 : k + 1;
        const uint32_t* a0 = kOneRow ? row0 : texels + t.y0[j];
        const uint32_t* a1 = kOneRow ? row1 : texels + t.y1[j];
        const uint32_t* b0 = kOneRow ? row0 : texels + t.y0[j1];
        const uint32_t* b1 = kOneRow ? row1 : texels + t.y1[j1];
        const int ax0 = t.x0[k], ax1 = t.x1[k], bx0 = t.x0[k + 1], bx1 = t.x1[k + 1];
        U16x8 wx = WeightLanes(t.wx[k], t.wx[k + 1]);
        U16x8 wy = kOneRow ? rowWeight : WeightLanes(t.wy[j], t.wy[j1]);
        U16x8 top = LerpLanes(PairLanes(a0[ax0], b0[bx0]), PairLanes(a0[ax1], b0[bx1]), wx);
        U16x8 bottom = LerpLanes(PairLanes(a1[ax0], b1[bx0]), PairLanes(a1[ax1], b1[bx1]), wx);
        U8x8 r = __builtin_convertvector(LerpLanes(top, bottom, wy), U8x8);
        std::memcpy(out + k, &r, 8);
    }
    if (k < n) {
        const int j = kOneRow ? 0 : k;
        const uint32_t* r0 = texels + t.y0[j];
        const uint32_t* r1 = texels + t.y1[j];
        uint32_t top = LerpWord(r0[t.x0[k]], r0[t.x1[k]], t.wx[k]);
        uint32_t bottom = LerpWord(r1[t.x0[k]], r1[t.x1[k]], t.wx[k]);
        out[k] = LerpWord(top, bottom, t.wy[j]);
    }
}

}  // namespace

void BilinearRun(const uint32_t* texels, const TapRun& taps, int n, uint32_t* out) {
    if (taps.oneRow)
        BilinearRunT<true>(texels, taps, n, out);
    else
        BilinearRunT<false>(texels, taps, n, out);
}

TICLES_WIDE_KERNEL void BlendRow(Color32* out, const Color32* src, int n, Color32 tint, BlendMode mode) {
    const bool tinted = !White(tint);
    if (mode == BlendMode::Additive) {
        if (tinted)
            BlendRowT<true, BlendMode::Additive>(out, src, n, tint);
        else
            BlendRowT<false, BlendMode::Additive>(out, src, n, tint);
    } else {
        if (tinted)
            BlendRowT<true, BlendMode::Alpha>(out, src, n, tint);
        else
            BlendRowT<false, BlendMode::Alpha>(out, src, n, tint);
    }
}

void FlatRow(Color32* out, int n, Color32 color, BlendMode mode) {
    const uint32_t a = color.a;
    if (a == 0 || n <= 0) return;
    int i = 0;
    if (mode == BlendMode::Alpha) {
        if (a == 255) {
            uint32_t w = Word({color.r, color.g, color.b, 255});
            auto* p = reinterpret_cast<uint32_t*>(static_cast<void*>(out));
            std::fill(p, p + n, w);
            return;
        }
        // Over() in lanes: (s * a + d * (255 - a) + 128), rounded once.
        const U16x8 sa = Lanes(color) * static_cast<uint16_t>(a) + 128;
        const U16x8 ia = U16x8{} + static_cast<uint16_t>(255 - a);
        for (; i + 1 < n; i += 2) {
            U16x8 t = sa + Load2(out + i) * ia;
            Store2(out + i, ((t + (t >> 8)) >> 8) | kOpaque);
        }
    } else {
        const Color32 m{static_cast<uint8_t>(Mul255(color.r, a)), static_cast<uint8_t>(Mul255(color.g, a)),
                        static_cast<uint8_t>(Mul255(color.b, a)), 0};
        const U16x8 mv = Lanes(m);
        for (; i + 1 < n; i += 2) {
            U16x8 add = Load2(out + i) + mv;
            Store2(out + i, add > kFull ? kFull : add);
        }
    }
    for (; i < n; ++i) Blend(out[i], color, mode);
}

}  // namespace platform::raster
