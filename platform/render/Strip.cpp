#include "platform/render/Strip.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int kMaxPieces = 8192;  // quads per strip, a guard against absurd texture scales

Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }

struct Edge {
    Vec2 left, right;  // screen points
    Color32 color;
    float u;
};

Edge Lerp(const Edge& a, const Edge& b, float t) {
    auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {a.left + (b.left - a.left) * t, a.right + (b.right - a.right) * t,
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)},
            a.u + (b.u - a.u) * t};
}
// An untextured piece with anti-aliased sides: the core at full alpha, and a one-pixel band
// on each side that fades to transparent.
void Feathered(DrawContext& ctx, const Edge& a, const Edge& b, BlendMode blend) {
    auto split = [](const Edge& e, Vec2& outerL, Vec2& coreL, Vec2& coreR, Vec2& outerR, Color32& core) {
        Vec2 across = e.left - e.right;
        float w = across.magnitude();
        Vec2 d = w > 1e-4f ? across / w : Vec2{0, 0};
        Vec2 mid = (e.left + e.right) * 0.5f;
        float half = std::max(w * 0.5f - 0.5f, 0.0f);
        coreL = mid + d * half;
        coreR = mid - d * half;
        outerL = mid + d * (half + 1.0f);
        outerR = mid - d * (half + 1.0f);
        core = e.color;
        // Thinner than the feather: fade the whole piece by its width instead.
        if (w < 1.0f) core.a = static_cast<uint8_t>(core.a * w);
    };
    Vec2 aoL, acL, acR, aoR, boL, bcL, bcR, boR;
    Color32 ca, cb;
    split(a, aoL, acL, acR, aoR, ca);
    split(b, boL, bcL, bcR, boR, cb);
    Color32 ta = ca, tb = cb;
    ta.a = 0;
    tb.a = 0;
    const Vec2 uv[4] = {};
    if (acL.x != acR.x || acL.y != acR.y || bcL.x != bcR.x || bcL.y != bcR.y) {
        const Vec2 core[4] = {acL, bcL, bcR, acR};
        const Color32 cc[4] = {ca, cb, cb, ca};
        ctx.list.AddQuad(nullptr, blend, core, uv, cc);
    }
    const Vec2 left[4] = {aoL, boL, bcL, acL};
    const Color32 lc[4] = {ta, tb, cb, ca};
    ctx.list.AddQuad(nullptr, blend, left, uv, lc);
    const Vec2 right[4] = {acR, bcR, boR, aoR};
    const Color32 rc[4] = {ca, cb, tb, ta};
    ctx.list.AddQuad(nullptr, blend, right, uv, rc);
}
}  // namespace

void AddStrip(DrawContext& ctx, const std::vector<StripPoint>& points, const Texture* texture, BlendMode blend,
              float vRepeat) {
    size_t n = points.size();
    if (n < 2) return;
    Vec2 lo = points[0].position, hi = lo;
    float maxWidth = 0;
    for (const StripPoint& p : points) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
        maxWidth = std::max(maxWidth, p.width);
    }
    Vec2 pad{maxWidth, maxWidth};
    if (!ctx.view.Overlaps(lo - pad, hi + pad)) return;

    // Edge points at each vertex: offset along the mitre of the two neighbouring segments.
    std::vector<Edge> edges(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 dPrev = i > 0 ? (points[i].position - points[i - 1].position).normalized() : Vec2{};
        Vec2 dNext = i + 1 < n ? (points[i + 1].position - points[i].position).normalized() : Vec2{};
        if (dPrev.sqrMagnitude() == 0) dPrev = dNext;
        if (dNext.sqrMagnitude() == 0) dNext = dPrev;
        Vec2 normal = Perp(dPrev);
        Vec2 miter = Perp((dPrev + dNext).normalized());
        float half = points[i].width * 0.5f;
        float scale = half;
        if (miter.sqrMagnitude() > 0) {
            // Sharp turns would shoot the mitre far out: cap it at twice the half width.
            float cosHalf = std::max(Vec2::Dot(miter, normal), 0.5f);
            normal = miter;
            scale = half / cosHalf;
        }
        Vec2 off = normal * scale;
        edges[i] = {ctx.view.ToScreen(points[i].position + off), ctx.view.ToScreen(points[i].position - off),
                    Color32::From(points[i].color), points[i].u};
    }

    int pieces = 0;
    auto quad = [&](const Edge& a, const Edge& b, float ua, float ub, float va, float vb) {
        const Vec2 p[4] = {a.left + (a.right - a.left) * va, b.left + (b.right - b.left) * va,
                           b.left + (b.right - b.left) * vb, a.left + (a.right - a.left) * vb};
        float vt0 = va * vRepeat - std::floor(va * vRepeat + 1e-6f);
        float vt1 = vt0 + (vb - va) * vRepeat;
        const Vec2 uv[4] = {{ua, vt0}, {ub, vt0}, {ub, vt1}, {ua, vt1}};
        const Color32 c[4] = {a.color, b.color, b.color, a.color};
        ctx.list.AddQuad(texture, blend, p, uv, c);
        ++pieces;
    };
    // Strips across the width, each one repeat of the texture tall (the last one cut).
    int rows = texture ? std::max(1, static_cast<int>(std::ceil(vRepeat - 1e-4f))) : 1;
    float rowSize = texture ? 1.0f / std::max(vRepeat, 1e-3f) : 1.0f;
    for (size_t i = 0; i + 1 < n && pieces < kMaxPieces; ++i) {
        const Edge& a = edges[i];
        const Edge& b = edges[i + 1];
        for (int r = 0; r < rows; ++r) {
            float va = r * rowSize, vb = std::min(1.0f, (r + 1) * rowSize);
            if (!texture) {
                Feathered(ctx, a, b, blend);
                continue;
            }
            // Split the segment wherever u crosses a whole number: each piece is one tile or
            // part of one, with texture coordinates inside [0, 1].
            float ua = a.u, ub = b.u;
            float lo_u = std::min(ua, ub), hi_u = std::max(ua, ub);
            if (hi_u - lo_u < 1e-6f) {
                float f = lo_u - std::floor(lo_u);
                quad(a, b, f, f, va, vb);
                continue;
            }
            float u = lo_u;
            while (u < hi_u - 1e-6f && pieces < kMaxPieces) {
                float tile = std::floor(u + 1e-6f);
                float next = std::min(tile + 1, hi_u);
                float t0 = (u - ua) / (ub - ua), t1 = (next - ua) / (ub - ua);
                Edge ea = Lerp(a, b, t0), eb = Lerp(a, b, t1);
                float fa = std::clamp(u - tile, 0.0f, 1.0f), fb = std::clamp(next - tile, 0.0f, 1.0f);
                quad(ea, eb, fa, fb, va, vb);
                u = next;
            }
        }
    }
}

}  // namespace platform
