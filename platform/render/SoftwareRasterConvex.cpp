// Triangles and convex quads: each row's run straight from the edge functions (so a long thin
// diagonal piece costs its rows, not its bounding box), then one source colour per pixel of
// the run and one blend over it. The pixel loop is compiled once per kind of source (flat,
// gradient, texture), so it carries no per-pixel tests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/render/SoftwarePixels.h"
#include "platform/render/SoftwareRaster.h"

namespace platform {

namespace {

using raster::BlendRow;
using raster::Tint;

// floor and ceil without the library call (the values are small pixel coordinates).
[[gnu::always_inline]] inline int FloorInt(float x) {
    int i = static_cast<int>(x);
    return i > x ? i - 1 : i;
}
[[gnu::always_inline]] inline int CeilInt(float x) {
    int i = static_cast<int>(x);
    return i < x ? i + 1 : i;
}

inline int32_t Fixed(float f) {
    return static_cast<int32_t>(f * 65536.0f);
}

// First pixel whose centre is at or right of `edge` (centres at i + 0.5).
inline int FirstCentre(float edge) {
    return static_cast<int>(std::ceil(edge - 0.5f));
}

// Attributes are planes over the screen, fitted to the first three corners (exact for
// triangles and parallelograms; the trapezoids of strips differ by a fraction of a pixel).
struct Plane {
    float base = 0, dx = 0, dy = 0;
    float At(float x, float y) const { return base + dx * x + dy * y; }
};

// Edge p->q: value a * x + b * y + c, positive inside.
struct Edge {
    float a, b, c, invA;
    bool inclusive;  // top-left rule: a pixel centre exactly on a top or left edge is inside
};

struct Shape {
    Edge edges[4];
    int n;
    int x0, x1, y0, y1;  // pixel bounds, clipped to the frame
    int firstRow;        // the first row to draw: y0, or the top of the band being drawn
    Plane pu, pv, pr, pg, pb, pa;
    Color32 flatColor;
    const uint32_t* texels;
    int tw, th;
};

enum class Source { None, Point, Bilinear };
constexpr int kChunk = 64;                    // bilinear pixels whose taps are worked out together
enum class Colour { White, Flat, Gradient };  // White: a flat colour that leaves texels as they are

// Colours step in 16.16 fixed point: cheaper per pixel than converting floats. The sums wrap
// like the 32-bit integers they are.
struct Ramp {
    uint32_t r, g, b, a, dr, dg, db, da;
};

[[gnu::always_inline]] inline uint32_t RampByte(uint32_t x) {
    return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(x) >> 16, 0, 255));
}

[[gnu::always_inline]] inline uint32_t RampWord(const Ramp& q, uint32_t k) {
    return RampByte(q.r + k * q.dr) | RampByte(q.g + k * q.dg) << 8 | RampByte(q.b + k * q.db) << 16 |
           RampByte(q.a + k * q.da) << 24;
}

// The ramp over a whole run, four pixels per step in 32-bit lanes.
using U32x4 = uint32_t __attribute__((vector_size(16)));
using I32x4 = int32_t __attribute__((vector_size(16)));
using F32x4 = float __attribute__((vector_size(16)));
constexpr int kShort = 4;  // rows this short skip the run buffers

[[gnu::always_inline]] inline U32x4 RampLanes(U32x4 x) {
    I32x4 v = reinterpret_cast<I32x4>(x) >> 16;
    v = v < 0 ? I32x4{} : v;
    v = v > 255 ? I32x4{} + 255 : v;
    return reinterpret_cast<U32x4>(v);
}

// A shape's colour steps for four pixels in lanes, {0, d, 2d, 3d} per channel: SSE2 has no
// 32-bit lane multiply, so they are added, not multiplied, on every row.
struct RampSteps {
    U32x4 r, g, b, a;
    bool small;  // every step below 2^19: a run's last value cannot wrap around
};

inline RampSteps StepsOf(uint32_t dr, uint32_t dg, uint32_t db, uint32_t da) {
    auto lanes = [](uint32_t d) { return U32x4{0, d, d + d, d + d + d}; };
    auto small = [](uint32_t d) {
        int32_t v = static_cast<int32_t>(d);
        return v > -(1 << 19) && v < (1 << 19);
    };
    return {lanes(dr), lanes(dg), lanes(db), lanes(da), small(dr) && small(dg) && small(db) && small(da)};
}

// Whether the ramp's first `len` pixels all stay inside 0..255 in every channel, so that
// clamping changes nothing. A row starts inside (RampAt clamps) and moves linearly, so its
// last pixel decides.
[[gnu::always_inline]] inline bool InRange(const Ramp& q, const RampSteps& st, int len) {
    if (!st.small || len > 4096) return false;
    const uint32_t k = static_cast<uint32_t>(len - 1), top = 256u << 16;
    return q.r + k * q.dr < top && q.g + k * q.dg < top && q.b + k * q.db < top && q.a + k * q.da < top;
}

[[gnu::always_inline]] inline U32x4 PackRamp(U32x4 r, U32x4 g, U32x4 b, U32x4 a, bool inRange) {
    if (inRange) return r >> 16 | (g >> 16) << 8 | (b >> 16) << 16 | (a >> 16) << 24;
    return RampLanes(r) | RampLanes(g) << 8 | RampLanes(b) << 16 | RampLanes(a) << 24;
}

// The ramp's first four pixels (only the first `len` of them are used).
[[gnu::always_inline]] inline U32x4 RampFour(const Ramp& q, const RampSteps& st, int len) {
    return PackRamp(q.r + st.r, q.g + st.g, q.b + st.b, q.a + st.a, InRange(q, st, len));
}

void RampRun(const Ramp& q, const RampSteps& st, uint32_t* out, int len) {
    U32x4 r = q.r + st.r, g = q.g + st.g, b = q.b + st.b, a = q.a + st.a;
    const uint32_t sr = 4 * q.dr, sg = 4 * q.dg, sb = 4 * q.db, sa = 4 * q.da;
    const bool inRange = InRange(q, st, len);
    int i = 0;
    for (; i + 3 < len; i += 4, r += sr, g += sg, b += sb, a += sa) {
        U32x4 w = PackRamp(r, g, b, a, inRange);
        std::memcpy(out + i, &w, 16);
    }
    for (; i < len; ++i) out[i] = RampWord(q, static_cast<uint32_t>(i));
}

// Each row's run of pixel centres inside the shape, `f(y, x0, x1)` for pixels [x0, x1).
template <class F>
[[gnu::always_inline]] inline void ForEachSpan(const Shape& s, F&& f) {
    const int n = s.n;
    const Edge* edges = s.edges;
    // Per edge, the pixel index whose centre lies on the edge moves by a constant per row.
    float xb[4], dxb[4];
    for (int i = 0; i < n; ++i) {
        const Edge& e = edges[i];
        xb[i] = e.a != 0 ? -(e.b * (s.y0 + 0.5f) + e.c) * e.invA - 0.5f : 0;
        dxb[i] = e.a != 0 ? -e.b * e.invA : 0;
    }
    // A band below the top starts where the stepping from y0 would be, so every band finds
    // the same edges, to the last bit, as one pass over the whole shape.
    for (int y = s.y0; y < s.firstRow; ++y)
        for (int i = 0; i < n; ++i) xb[i] += dxb[i];
    bool sloped = true;
    for (int i = 0; i < n; ++i) sloped = sloped && edges[i].a != 0;
    if (sloped) {
        // No edge is horizontal: each bounds x on one side, and all of them are stepped and
        // rounded at once, without a branch. A left edge's first pixel is ceil(b) when it is
        // inclusive and floor(b) + 1 when not; a right edge's end is floor(b) + 1 when it is
        // inclusive and ceil(b) when not. The two differ only where b is a whole number.
        F32x4 xv{}, dv{};
        I32x4 left{}, right{}, ceilMask{};
        for (int i = 0; i < n; ++i) {
            xv[i] = xb[i], dv[i] = dxb[i];
            left[i] = edges[i].a > 0 ? -1 : 0;
            right[i] = edges[i].a < 0 ? -1 : 0;
            ceilMask[i] = (edges[i].a > 0) == edges[i].inclusive ? -1 : 0;
        }
        const I32x4 lowest = I32x4{} + INT32_MIN, highest = I32x4{} + INT32_MAX;
        for (int y = s.firstRow; y < s.y1; ++y) {
            const I32x4 t = __builtin_convertvector(xv, I32x4);
            const I32x4 floor = t + (__builtin_convertvector(t, F32x4) > xv);
            const I32x4 v = floor + 1 + (ceilMask & (__builtin_convertvector(floor, F32x4) == xv));
            xv += dv;
            const I32x4 lo = (v & left) | (lowest & ~left), hi = (v & right) | (highest & ~right);
            const int sx0 = std::max(std::max(std::max(s.x0, lo[0]), lo[1]), std::max(lo[2], lo[3]));
            const int sx1 = std::min(std::min(std::min(s.x1, hi[0]), hi[1]), std::min(hi[2], hi[3]));
            if (sx0 < sx1) f(y, sx0, sx1);
        }
        return;
    }
    for (int y = s.firstRow; y < s.y1; ++y) {
        float cy = y + 0.5f;
        // Each edge with a != 0 bounds x on one side. A pixel centre exactly on an edge
        // belongs to the shape only for a top or left edge.
        int sx0 = s.x0, sx1 = s.x1;
        bool empty = false;
        for (int i = 0; i < n; ++i) {
            const Edge& e = edges[i];
            float b = xb[i];
            xb[i] += dxb[i];
            if (e.a == 0) {
                float rest = e.b * cy + e.c;
                if (rest < 0 || (rest == 0 && !e.inclusive)) empty = true;
                continue;
            }
            if (e.a > 0) {
                sx0 = std::max(sx0, e.inclusive ? CeilInt(b) : FloorInt(b) + 1);
            } else {
                sx1 = std::min(sx1, (e.inclusive ? FloorInt(b) : CeilInt(b) - 1) + 1);
            }
        }
        if (empty || sx0 >= sx1) continue;
        f(y, sx0, sx1);
    }
}

// The colour planes at the pixel centre (cx, cy), stepping along the row.
[[gnu::always_inline]] inline Ramp RampAt(const Shape& s, float cx, float cy) {
    // The four channel planes at once: the same operations in each lane as one by one.
    const F32x4 base{s.pr.base, s.pg.base, s.pb.base, s.pa.base}, ddx{s.pr.dx, s.pg.dx, s.pb.dx, s.pa.dx},
        ddy{s.pr.dy, s.pg.dy, s.pb.dy, s.pa.dy};
    F32x4 v = base + ddx * cx + ddy * cy;
    v = v < 0.0f ? F32x4{} : v;
    v = v > 255.0f ? F32x4{} + 255.0f : v;
    I32x4 f = __builtin_convertvector((v + 0.5f) * 65536.0f, I32x4);
    return {static_cast<uint32_t>(f[0]),           static_cast<uint32_t>(f[1]),
            static_cast<uint32_t>(f[2]),           static_cast<uint32_t>(f[3]),
            static_cast<uint32_t>(Fixed(s.pr.dx)), static_cast<uint32_t>(Fixed(s.pg.dx)),
            static_cast<uint32_t>(Fixed(s.pb.dx)), static_cast<uint32_t>(Fixed(s.pa.dx))};
}

// Bilinear taps of the next `len` pixels at texture coordinates (u, t): texel columns, row
// offsets and their weights. The coordinates step by additions, pixel after pixel, exactly as
// they always have; the taps of four pixels are worked out at once, the same way in each lane.
[[gnu::always_inline]] inline void TapsAt(const Shape& s, float& u, float& t, int len, int* x0, int* x1,
                                          uint16_t* wx, int* y0, int* y1, uint16_t* wy) {
    const float tw256 = static_cast<float>(s.tw) * 256.0f, th256 = static_cast<float>(s.th) * 256.0f;
    int k = 0;
    const I32x4 lastX = I32x4{} + (s.tw - 1), lastY = I32x4{} + (s.th - 1), zero{};
    for (; k + 3 < len; k += 4) {
        F32x4 us, ts;
        for (int j = 0; j < 4; ++j, u += s.pu.dx, t += s.pv.dx) us[j] = u, ts[j] = t;
        I32x4 fu = __builtin_convertvector(us * tw256 + 65536.0f, I32x4) - (65536 + 128);
        I32x4 ft = __builtin_convertvector(ts * th256 + 65536.0f, I32x4) - (65536 + 128);
        I32x4 iu = fu >> 8, it = ft >> 8, iu1 = iu + 1, it1 = it + 1;
        iu = iu < zero ? zero : (iu > lastX ? lastX : iu);
        iu1 = iu1 < zero ? zero : (iu1 > lastX ? lastX : iu1);
        it = it < zero ? zero : (it > lastY ? lastY : it);
        it1 = it1 < zero ? zero : (it1 > lastY ? lastY : it1);
        it *= s.tw, it1 *= s.tw, fu &= 255, ft &= 255;
        for (int j = 0; j < 4; ++j) {
            x0[k + j] = iu[j], x1[k + j] = iu1[j], wx[k + j] = static_cast<uint16_t>(fu[j]);
            y0[k + j] = it[j], y1[k + j] = it1[j], wy[k + j] = static_cast<uint16_t>(ft[j]);
        }
    }
    for (; k < len; ++k, u += s.pu.dx, t += s.pv.dx) {
        raster::Tap a = raster::TapAt(u, tw256, s.tw), b = raster::TapAt(t, th256, s.th);
        x0[k] = a.i0, x1[k] = a.i1, wx[k] = static_cast<uint16_t>(a.w);
        y0[k] = b.i0 * s.tw, y1[k] = b.i1 * s.tw, wy[k] = static_cast<uint16_t>(b.w);
    }
}

// Tints `len` sampled texels by the shape's colour.
template <Colour kColour>
[[gnu::always_inline]] inline void TintRun(uint32_t* span, int len, uint32_t flatWord, const Ramp& ramp) {
    if (kColour == Colour::White) return;
    for (int k = 0; k < len; ++k) {
        uint32_t col = kColour == Colour::Flat ? flatWord : RampWord(ramp, static_cast<uint32_t>(k));
        span[k] = raster::Word(Tint(raster::FromWord(span[k]), raster::FromWord(col)));
    }
}

template <Source kSource, Colour kColour>
void FillRows(const Shape& s, Color32* fb, int W, BlendMode blend, std::vector<Color32>& spanBuffer) {
    const uint32_t flatWord = raster::Word(s.flatColor);
    const RampSteps steps =
        StepsOf(static_cast<uint32_t>(Fixed(s.pr.dx)), static_cast<uint32_t>(Fixed(s.pg.dx)),
                static_cast<uint32_t>(Fixed(s.pb.dx)), static_cast<uint32_t>(Fixed(s.pa.dx)));
    if (spanBuffer.size() < static_cast<size_t>(s.x1 - s.x0))
        spanBuffer.resize(static_cast<size_t>(s.x1 - s.x0));
    auto* span = reinterpret_cast<uint32_t*>(static_cast<void*>(spanBuffer.data()));
    ForEachSpan(s, [&](int y, int sx0, int sx1) {
        const int len = sx1 - sx0;
        float cx = sx0 + 0.5f, cy = y + 0.5f;
        Ramp ramp{};
        if (kColour == Colour::Gradient) ramp = RampAt(s, cx, cy);
        Color32* out = fb + static_cast<size_t>(y) * W + sx0;
        if (kSource == Source::None && len <= kShort) {
            // Thin shapes (trail sides, narrow pieces) have a pixel or two per row.
            static_assert(kShort == 4);
            U32x4 few = U32x4{} + flatWord;
            if (kColour == Colour::Gradient) few = RampFour(ramp, steps, len);
            Color32 px[kShort];
            std::memcpy(static_cast<void*>(px), &few, sizeof px);
            raster::BlendFew(out, px, len, blend);
            return;
        }
        if (kSource == Source::None) {
            if (kColour == Colour::Gradient) {
                RampRun(ramp, steps, span, len);
            } else {
                std::fill(span, span + len, flatWord);
            }
        } else {
            if (kSource == Source::Bilinear) {
                float u = s.pu.At(cx, cy), t = s.pv.At(cx, cy);
                for (int c = 0; c < len; c += kChunk) {
                    const int m = std::min(kChunk, len - c);
                    int x0[kChunk], x1[kChunk], y0[kChunk], y1[kChunk];
                    uint16_t wx[kChunk], wy[kChunk];
                    TapsAt(s, u, t, m, x0, x1, wx, y0, y1, wy);
                    raster::BilinearRun(s.texels, {x0, x1, wx, y0, y1, wy}, m, span + c);
                }
            } else {
                float u = s.pu.At(cx, cy), t = s.pv.At(cx, cy);
                for (int k = 0; k < len; ++k, u += s.pu.dx, t += s.pv.dx)
                    span[k] = s.texels[static_cast<size_t>(raster::TexelIndex(t, s.th)) * s.tw +
                                       raster::TexelIndex(u, s.tw)];
            }
            TintRun<kColour>(span, len, flatWord, ramp);
        }
        if (len <= kShort)
            raster::BlendFew(out, spanBuffer.data(), len, blend);
        else
            BlendRow(out, spanBuffer.data(), len, Color32{255, 255, 255, 255}, blend);
    });
}

template <Source kSource>
void FillRowsBy(Colour colour, const Shape& s, Color32* fb, int W, BlendMode blend,
                std::vector<Color32>& span) {
    switch (colour) {
        case Colour::White:
            return FillRows<kSource, Colour::White>(s, fb, W, blend, span);
        case Colour::Flat:
            return FillRows<kSource, Colour::Flat>(s, fb, W, blend, span);
        case Colour::Gradient:
            return FillRows<kSource, Colour::Gradient>(s, fb, W, blend, span);
    }
}

}  // namespace

void SoftwareRaster::DrawConvex(Band& band, const Vertex* const* in, int n, const Texture* tex,
                                BlendMode blend) {
    // Winding: make the signed area positive so that every edge function is positive inside.
    const Vertex* v[4];
    float area = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 p = in[i]->position, q = in[(i + 1) % n]->position;
        area += p.x * q.y - q.x * p.y;
    }
    if (std::fabs(area) < 1e-6f) return;
    for (int i = 0; i < n; ++i) v[i] = area > 0 ? in[i] : in[n - 1 - i];

    Shape s;
    s.n = n;
    int W = frame_.width, H = frame_.height;
    float minX = v[0]->position.x, maxX = minX, minY = v[0]->position.y, maxY = minY;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, v[i]->position.x), maxX = std::max(maxX, v[i]->position.x);
        minY = std::min(minY, v[i]->position.y), maxY = std::max(maxY, v[i]->position.y);
    }
    s.x0 = std::max(FirstCentre(minX), 0), s.x1 = std::min(FirstCentre(maxX), W);
    s.y0 = std::max(FirstCentre(minY), 0), s.y1 = std::min(FirstCentre(maxY), H);
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return;
    s.firstRow = std::max(s.y0, band.y0);
    s.y1 = std::min(s.y1, band.y1);
    if (s.firstRow >= s.y1) return;

    for (int i = 0; i < n; ++i) {
        Vec2 p = v[i]->position, q = v[(i + 1) % n]->position;
        Edge& e = s.edges[i];
        e.a = -(q.y - p.y);
        e.b = q.x - p.x;
        e.c = -(e.a * p.x + e.b * p.y);
        e.invA = e.a != 0 ? 1.0f / e.a : 0.0f;
        // With this winding (y down) a top edge runs left to right and a left edge runs up.
        e.inclusive = (p.y == q.y && q.x > p.x) || (q.y < p.y);
    }

    auto twice = [](const Vertex* a, const Vertex* b, const Vertex* c) {
        return (b->position.x - a->position.x) * (c->position.y - a->position.y) -
               (c->position.x - a->position.x) * (b->position.y - a->position.y);
    };
    const Vertex* c0 = v[0];
    const Vertex* c1 = v[1];
    const Vertex* c2 = v[2];
    if (n == 4 && std::fabs(twice(c0, c1, c2)) < 1e-6f) c1 = v[2], c2 = v[3];
    float det = twice(c0, c1, c2);
    if (std::fabs(det) < 1e-6f) return;
    Vec2 p0 = c0->position, p1 = c1->position, p2 = c2->position;
    float invDet = 1.0f / det;
    auto plane = [&](float q0, float q1, float q2) {
        Plane pl;
        pl.dx = ((q1 - q0) * (p2.y - p0.y) - (q2 - q0) * (p1.y - p0.y)) * invDet;
        pl.dy = ((q2 - q0) * (p1.x - p0.x) - (q1 - q0) * (p2.x - p0.x)) * invDet;
        pl.base = q0 - pl.dx * p0.x - pl.dy * p0.y;
        return pl;
    };
    bool flat = true;
    for (int i = 1; i < n; ++i) flat = flat && v[i]->color == v[0]->color;
    s.tw = tex ? tex->width() : 1, s.th = tex ? tex->height() : 1;
    s.texels =
        tex ? reinterpret_cast<const uint32_t*>(static_cast<const void*>(tex->pixels().data())) : nullptr;
    if (s.texels) {
        s.pu = plane(c0->uv.x, c1->uv.x, c2->uv.x);
        s.pv = plane(c0->uv.y, c1->uv.y, c2->uv.y);
    }
    if (!flat) {
        s.pr = plane(c0->color.r, c1->color.r, c2->color.r);
        s.pg = plane(c0->color.g, c1->color.g, c2->color.g);
        s.pb = plane(c0->color.b, c1->color.b, c2->color.b);
        s.pa = plane(c0->color.a, c1->color.a, c2->color.a);
    }
    s.flatColor = v[0]->color;
    // Untextured, a white flat colour is just a flat colour.
    Colour colour =
        !flat ? Colour::Gradient : (s.texels && raster::White(s.flatColor) ? Colour::White : Colour::Flat);
    Color32* fb = frame_.pixels.data();
    if (!s.texels)
        FillRowsBy<Source::None>(colour, s, fb, W, blend, band.span);
    else if (tex->filterMode == FilterMode::Bilinear)
        FillRowsBy<Source::Bilinear>(colour, s, fb, W, blend, band.span);
    else
        FillRowsBy<Source::Point>(colour, s, fb, W, blend, band.span);
}

}  // namespace platform
