#include "platform/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// x * y / 255, rounded, for bytes.
[[gnu::always_inline]] inline uint32_t Mul255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

[[gnu::always_inline]] inline Color32 Tint(Color32 s, Color32 v) {
    return {static_cast<uint8_t>(Mul255(s.r, v.r)), static_cast<uint8_t>(Mul255(s.g, v.g)),
            static_cast<uint8_t>(Mul255(s.b, v.b)), static_cast<uint8_t>(Mul255(s.a, v.a))};
}

// Two channels per multiply: red and blue share one 32-bit product, green takes another.
[[gnu::always_inline]] inline Color32 Over(Color32 d, Color32 s) {
    uint32_t a = s.a;
    if (a == 0) return d;
    if (a == 255) return {s.r, s.g, s.b, 255};
    uint32_t sv, dv;
    std::memcpy(&sv, &s, 4);
    std::memcpy(&dv, &d, 4);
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

inline bool White(Color32 c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// A row of source pixels blended onto a row of the frame, two pixels per step in 16-bit
// lanes (the compiler turns these vector types into SSE2 here, WebAssembly SIMD on the web).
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

void BlendRow(Color32* out, const Color32* src, int n, Color32 tint, BlendMode mode) {
    const bool tinted = !(tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255);
    const U16x8 tv{tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a};
    const U16x8 full{255, 255, 255, 255, 255, 255, 255, 255};
    const U16x8 opaque{0, 0, 0, 255, 0, 0, 0, 255};
    int i = 0;
    for (; i + 1 < n; i += 2) {
        U8x8 sb, db;
        std::memcpy(&sb, src + i, 8);
        std::memcpy(&db, out + i, 8);
        U16x8 sv = __builtin_convertvector(sb, U16x8);
        if (tinted) sv = MulLanes(sv, tv);
        U16x8 a = AlphaLanes(sv);
        U16x8 dv = __builtin_convertvector(db, U16x8);
        U16x8 r;
        if (mode == BlendMode::Additive) {
            U16x8 add = dv + MulLanes(sv, a);
            r = add > full ? full : add;
        } else {
            r = MulLanes(sv, a) + MulLanes(dv, full - a);
        }
        r |= opaque;
        U8x8 rb = __builtin_convertvector(r, U8x8);
        std::memcpy(static_cast<void*>(out + i), &rb, 8);
    }
    for (; i < n; ++i) Blend(out[i], tinted ? Tint(src[i], tint) : src[i], mode);
}


// Truncation equals floor for the non-negative values that matter; negatives clamp to 0.
[[gnu::always_inline]] inline int TexelIndex(float t, int size) {
    float f = t * static_cast<float>(size);
    if (!(f > 0)) return 0;
    int i = static_cast<int>(f);
    return i >= size ? size - 1 : i;
}

// floor and ceil without the library call (the values are small pixel coordinates).
[[gnu::always_inline]] inline int FloorInt(float x) {
    int i = static_cast<int>(x);
    return i > x ? i - 1 : i;
}
[[gnu::always_inline]] inline int CeilInt(float x) {
    int i = static_cast<int>(x);
    return i < x ? i + 1 : i;
}

inline int32_t Fixed(float f) { return static_cast<int32_t>(f * 65536.0f); }

// Bilinear sample at texture coordinates (u, t), edges clamped. Used where texels and
// pixels do not line up (scaled or turned sprites, strips): nearest sampling would show
// the ragged stair steps the art's smooth edges were drawn to avoid.
[[gnu::always_inline]] inline uint32_t Word(Color32 c) {
    uint32_t w;
    std::memcpy(&w, &c, 4);
    return w;
}

// (1 - w) * p + w * q with w in 1/256ths, two channels per multiply.
[[gnu::always_inline]] inline uint32_t LerpWord(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t iw = 256 - w;
    uint32_t rb = (((p & 0x00ff00ffu) * iw + (q & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    uint32_t ga = ((((p >> 8) & 0x00ff00ffu) * iw + ((q >> 8) & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    return rb | (ga << 8);
}

[[gnu::always_inline]] inline Color32 Bilinear(const Color32* texels, int tw, int th, float u, float t) {
    // 24.8 fixed point, half a texel back so that weights are about texel centres.
    int fx = static_cast<int>(u * static_cast<float>(tw) * 256.0f + 65536.0f) - 65536 - 128;
    int fy = static_cast<int>(t * static_cast<float>(th) * 256.0f + 65536.0f) - 65536 - 128;
    int x0 = fx >> 8, y0 = fy >> 8;
    uint32_t wx = static_cast<uint32_t>(fx & 255), wy = static_cast<uint32_t>(fy & 255);
    int x1 = std::clamp(x0 + 1, 0, tw - 1), y1 = std::clamp(y0 + 1, 0, th - 1);
    x0 = std::clamp(x0, 0, tw - 1);
    y0 = std::clamp(y0, 0, th - 1);
    const Color32* r0 = texels + static_cast<size_t>(y0) * tw;
    const Color32* r1 = texels + static_cast<size_t>(y1) * tw;
    uint32_t top = LerpWord(Word(r0[x0]), Word(r0[x1]), wx);
    uint32_t bottom = LerpWord(Word(r1[x0]), Word(r1[x1]), wx);
    uint32_t w = LerpWord(top, bottom, wy);
    Color32 c;
    std::memcpy(static_cast<void*>(&c), &w, 4);
    return c;
}

// A quad whose corners all turn the same way (the mitred strips can fold at sharp turns).
bool Convex(const Vertex* const (&v)[4]) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = v[i]->position, b = v[(i + 1) % 4]->position, c = v[(i + 2) % 4]->position;
        float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (s == 0) continue;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return sign != 0;
}

// First pixel whose centre is at or right of `edge` (centres at i + 0.5).
inline int FirstCentre(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

}  // namespace

void SoftwareRaster::Resize(int width, int height) {
    frame_.width = std::max(width, 1);
    frame_.height = std::max(height, 1);
    frame_.pixels.assign(static_cast<size_t>(frame_.width) * frame_.height, Color32{0, 0, 0, 255});
}

void SoftwareRaster::Clear(Color32 color) {
    color.a = 255;
    // As words: a fill of the 4-byte struct compiles to byte stores.
    uint32_t word;
    std::memcpy(&word, &color, 4);
    auto* p = reinterpret_cast<uint32_t*>(static_cast<void*>(frame_.pixels.data()));
    std::fill(p, p + frame_.pixels.size(), word);
}

bool SoftwareRaster::Opaque(const Texture& t) {
    auto it = opaque_.find(t.id());
    if (it != opaque_.end() && it->second.version == t.version()) return it->second.opaque;
    bool o = t.IsOpaque();
    opaque_[t.id()] = {t.version(), o};
    return o;
}

void SoftwareRaster::Draw(const DrawList& list) {
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    for (const DrawBatch& b : list.batches()) {
        const Vertex* base = verts.data() + b.firstVertex;
        bool opaque = b.texture && Opaque(*b.texture);
        const int* ind = idx.data() + b.firstIndex;
        for (uint32_t i = 0; i + 5 < b.indexCount; i += 6) {
            const int* q = ind + i;
            // Quads arrive as (0 1 2) (0 2 3) over four consecutive vertices.
            if (q[1] == q[0] + 1 && q[2] == q[0] + 2 && q[3] == q[0] && q[4] == q[0] + 2 && q[5] == q[0] + 3) {
                DrawQuad(base + q[0], b.texture, b.blend, opaque);
            } else {
                DrawTriangle(base[q[0]], base[q[1]], base[q[2]], b.texture, b.blend);
                DrawTriangle(base[q[3]], base[q[4]], base[q[5]], b.texture, b.blend);
            }
        }
        for (uint32_t i = b.indexCount - b.indexCount % 6; i + 2 < b.indexCount; i += 3)
            DrawTriangle(base[ind[i]], base[ind[i + 1]], base[ind[i + 2]], b.texture, b.blend);
    }
}

void SoftwareRaster::DrawQuad(const Vertex* v, const Texture* tex, BlendMode blend, bool opaqueTexture) {
    // Axis aligned: top and bottom edges horizontal, sides vertical, texture coordinates
    // following x and y separately, one colour.
    bool aligned = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                   v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x &&
                   v[0].uv.y == v[1].uv.y && v[2].uv.y == v[3].uv.y && v[0].uv.x == v[3].uv.x &&
                   v[1].uv.x == v[2].uv.x && v[0].color == v[1].color && v[0].color == v[2].color &&
                   v[0].color == v[3].color;
    if (!aligned) {
        const Vertex* corners[4] = {v, v + 1, v + 2, v + 3};
        // One shape only for parallelograms: the attribute planes are exact there, while a
        // trapezoid (a tapering strip) needs its two triangles to interpolate correctly.
        Vec2 skew = v[0].position + v[2].position - v[1].position - v[3].position;
        if (std::fabs(skew.x) < 0.25f && std::fabs(skew.y) < 0.25f && Convex(corners))
            DrawConvex(corners, 4, tex, blend);
        else {
            DrawTriangle(v[0], v[1], v[2], tex, blend);
            DrawTriangle(v[0], v[2], v[3], tex, blend);
        }
        return;
    }
    float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[3].position.y;
    if (x0 == x1 || y0 == y1) return;
    float u0 = v[0].uv.x, u1 = v[1].uv.x, t0 = v[0].uv.y, t1 = v[3].uv.y;
    int W = frame_.width, H = frame_.height;
    int px0 = std::max(FirstCentre(std::min(x0, x1)), 0), px1 = std::min(FirstCentre(std::max(x0, x1)), W);
    int py0 = std::max(FirstCentre(std::min(y0, y1)), 0), py1 = std::min(FirstCentre(std::max(y0, y1)), H);
    if (px0 >= px1 || py0 >= py1) return;
    Color32 color = v[0].color;
    Color32* fb = frame_.pixels.data();
    if (!tex) {
        for (int y = py0; y < py1; ++y)
            for (int x = px0; x < px1; ++x) Blend(fb[y * W + x], color, blend);
        return;
    }
    int tw = tex->width(), th = tex->height();
    const Color32* texels = tex->pixels().data();
    float dudx = (u1 - u0) / (x1 - x0), dtdy = (t1 - t0) / (y1 - y0);
    // Texel column of each covered pixel, computed once for all rows.
    std::vector<int>& cols = cols_;
    std::vector<Color32>& gathered = span_;
    cols.resize(static_cast<size_t>(px1 - px0));
    gathered.resize(cols.size());
    for (int x = px0; x < px1; ++x) cols[x - px0] = TexelIndex(u0 + (x + 0.5f - x0) * dudx, tw);
    bool white = White(color);
    bool copy = opaqueTexture && color.a == 255 && blend == BlendMode::Alpha;
    bool contiguous = cols.back() - cols.front() == px1 - px0 - 1;  // one texel per pixel, left to right
    bool oneToOne = contiguous && std::fabs(std::fabs(dtdy) * th - 1) < 1e-3f;
    if (!oneToOne && tex->filterMode == FilterMode::Bilinear) {
        for (int y = py0; y < py1; ++y) {
            float t = t0 + (y + 0.5f - y0) * dtdy;
            for (int x = px0; x < px1; ++x)
                gathered[x - px0] = Bilinear(texels, tw, th, u0 + (x + 0.5f - x0) * dudx, t);
            BlendRow(fb + static_cast<size_t>(y) * W + px0, gathered.data(), px1 - px0, color, blend);
        }
        return;
    }
    for (int y = py0; y < py1; ++y) {
        const Color32* row = texels + static_cast<size_t>(TexelIndex(t0 + (y + 0.5f - y0) * dtdy, th)) * tw;
        Color32* out = fb + static_cast<size_t>(y) * W;
        if (copy && white && contiguous) {
            std::memcpy(out + px0, row + cols.front(), sizeof(Color32) * static_cast<size_t>(px1 - px0));
            continue;
        }
        if (contiguous) {
            BlendRow(out + px0, row + cols.front(), px1 - px0, color, blend);
        } else {
            for (int x = px0; x < px1; ++x) gathered[x - px0] = row[cols[x - px0]];
            BlendRow(out + px0, gathered.data(), px1 - px0, color, blend);
        }
    }
}

void SoftwareRaster::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture* tex,
                                  BlendMode blend) {
    const Vertex* v[3] = {&a, &b, &c};
    DrawConvex(v, 3, tex, blend);
}

void SoftwareRaster::DrawConvex(const Vertex* const* in, int n, const Texture* tex, BlendMode blend) {
    // Winding: make the signed area positive so that every edge function is positive inside.
    const Vertex* v[4];
    float area = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 p = in[i]->position, q = in[(i + 1) % n]->position;
        area += p.x * q.y - q.x * p.y;
    }
    if (std::fabs(area) < 1e-6f) return;
    for (int i = 0; i < n; ++i) v[i] = area > 0 ? in[i] : in[n - 1 - i];

    int W = frame_.width, H = frame_.height;
    float minX = v[0]->position.x, maxX = minX, minY = v[0]->position.y, maxY = minY;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, v[i]->position.x), maxX = std::max(maxX, v[i]->position.x);
        minY = std::min(minY, v[i]->position.y), maxY = std::max(maxY, v[i]->position.y);
    }
    int x0 = std::max(FirstCentre(minX), 0), x1 = std::min(FirstCentre(maxX), W);
    int y0 = std::max(FirstCentre(minY), 0), y1 = std::min(FirstCentre(maxY), H);
    if (x0 >= x1 || y0 >= y1) return;

    // Edge p->q: value a * x + b * y + c, positive inside.
    struct Edge {
        float a, b, c, invA;
        bool inclusive;  // top-left rule: a pixel centre exactly on a top or left edge is inside
    };
    Edge edges[4];
    for (int i = 0; i < n; ++i) {
        Vec2 p = v[i]->position, q = v[(i + 1) % n]->position;
        Edge& e = edges[i];
        e.a = -(q.y - p.y);
        e.b = q.x - p.x;
        e.c = -(e.a * p.x + e.b * p.y);
        e.invA = e.a != 0 ? 1.0f / e.a : 0.0f;
        // With this winding (y down) a top edge runs left to right and a left edge runs up.
        e.inclusive = (p.y == q.y && q.x > p.x) || (q.y < p.y);
    }

    // Attributes are planes over the screen, fitted to the first three corners (exact for
    // triangles and parallelograms; the trapezoids of strips differ by a fraction of a pixel).
    struct Plane {
        float base = 0, dx = 0, dy = 0;
    };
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
    int tw = tex ? tex->width() : 1, th = tex ? tex->height() : 1;
    const Color32* texels = tex ? tex->pixels().data() : nullptr;
    const bool bilinear = tex && tex->filterMode == FilterMode::Bilinear;
    Plane pu, pv, pr, pg, pb, pa;
    if (texels) {
        pu = plane(c0->uv.x, c1->uv.x, c2->uv.x);
        pv = plane(c0->uv.y, c1->uv.y, c2->uv.y);
    }
    if (!flat) {
        pr = plane(c0->color.r, c1->color.r, c2->color.r);
        pg = plane(c0->color.g, c1->color.g, c2->color.g);
        pb = plane(c0->color.b, c1->color.b, c2->color.b);
        pa = plane(c0->color.a, c1->color.a, c2->color.a);
    }
    // Colours step in 16.16 fixed point: cheaper per pixel than converting floats.
    const int32_t dr = Fixed(pr.dx), dg = Fixed(pg.dx), db = Fixed(pb.dx), da = Fixed(pa.dx);
    auto byte = [](int32_t x) { return static_cast<uint8_t>(std::clamp(x >> 16, 0, 255)); };
    const Color32 flatColor = v[0]->color;
    const bool flatWhite = flat && White(flatColor);
    Color32* fb = frame_.pixels.data();

    // Per edge, the pixel index whose centre lies on the edge moves by a constant per row.
    float xb[4], dxb[4];
    for (int i = 0; i < n; ++i) {
        const Edge& e = edges[i];
        xb[i] = e.a != 0 ? -(e.b * (y0 + 0.5f) + e.c) * e.invA - 0.5f : 0;
        dxb[i] = e.a != 0 ? -e.b * e.invA : 0;
    }
    for (int y = y0; y < y1; ++y) {
        float cy = y + 0.5f;
        // The row's run straight from the edges: each edge with a != 0 bounds x on one side.
        // A pixel centre exactly on an edge belongs to the shape only for a top or left edge.
        int sx0 = x0, sx1 = x1;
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
        Color32* out = fb + static_cast<size_t>(y) * W;
        float cx = sx0 + 0.5f;
        float u = pu.base + pu.dx * cx + pu.dy * cy, t = pv.base + pv.dx * cx + pv.dy * cy;
        int32_t r = 0, g = 0, bl = 0, al = 0;
        if (!flat) {
            auto start = [&](const Plane& p) { return Fixed(std::clamp(p.base + p.dx * cx + p.dy * cy, 0.0f, 255.0f) + 0.5f); };
            r = start(pr), g = start(pg), bl = start(pb), al = start(pa);
        }
        // Source colours of the run first, then one vector blend over it.
        span_.resize(static_cast<size_t>(sx1 - sx0));
        Color32* sp = span_.data();
        for (int x = sx0; x < sx1; ++x, u += pu.dx, t += pv.dx, r += dr, g += dg, bl += db, al += da) {
            Color32 col = flat ? flatColor : Color32{byte(r), byte(g), byte(bl), byte(al)};
            if (texels) {
                Color32 s = bilinear ? Bilinear(texels, tw, th, u, t)
                                     : texels[static_cast<size_t>(TexelIndex(t, th)) * tw + TexelIndex(u, tw)];
                col = flatWhite ? s : Tint(s, col);
            }
            *sp++ = col;
        }
        BlendRow(out + sx0, span_.data(), sx1 - sx0, Color32{255, 255, 255, 255}, blend);
    }
}

}  // namespace platform
