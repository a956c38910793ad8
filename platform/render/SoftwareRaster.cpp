#include "platform/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/SoftwarePixels.h"
#include "platform/render/SoftwareRasterWorkers.h"

namespace platform {

namespace {

using raster::BlendRow;
using raster::FlatRow;
using raster::TexelIndex;
using raster::White;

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
inline int FirstCentre(float edge) {
    return static_cast<int>(std::ceil(edge - 0.5f));
}

}  // namespace

SoftwareRaster::SoftwareRaster() = default;
SoftwareRaster::~SoftwareRaster() = default;

void SoftwareRaster::SetLanes(int lanes) {
    wantLanes_ = std::max(lanes, 0);
    workers_.reset();
}

int SoftwareRaster::lanes() const {
    return workers_ ? workers_->lanes() : 0;
}

void SoftwareRaster::Resize(int width, int height) {
    frame_.width = std::max(width, 1);
    frame_.height = std::max(height, 1);
    frame_.pixels.assign(static_cast<size_t>(frame_.width) * frame_.height, Color32{0, 0, 0, 255});
}

void SoftwareRaster::Clear(Color32 color) {
    ClearRows(0, frame_.height, color);
}

void SoftwareRaster::ClearRows(int y0, int y1, Color32 color) {
    if (y0 >= y1) return;
    color.a = 255;
    // One row filled word by word, the others copied from it: the library's copy moves far
    // more per instruction than the compiler's loop of word stores.
    const size_t w = static_cast<size_t>(frame_.width);
    Color32* first = frame_.pixels.data() + static_cast<size_t>(y0) * w;
    auto* p = reinterpret_cast<uint32_t*>(static_cast<void*>(first));
    std::fill(p, p + w, raster::Word(color));
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(static_cast<void*>(first + (y - y0) * w), first, w * sizeof(Color32));
}

bool SoftwareRaster::Opaque(const Texture& t) {
    auto it = opaque_.find(t.id());
    if (it != opaque_.end() && it->second.version == t.version()) return it->second.opaque;
    bool o = t.IsOpaque();
    opaque_[t.id()] = {t.version(), o};
    return o;
}

void SoftwareRaster::Draw(const DrawList& list) {
    DrawBands(list, nullptr);
}

void SoftwareRaster::DrawBands(const DrawList& list, const Color32* background) {
    // Band by band, so that the rows being blended stay in the cache: a frame is several
    // times larger than it, and a thin shape touches a new line of the frame on every row.
    // Each pixel still sees the same shapes in the same order, so nothing drawn changes.
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    const int H = frame_.height;
    const int bands = (H + kBandRows - 1) / kBandRows;
    if (static_cast<int>(bandItems_.size()) < bands) bandItems_.resize(static_cast<size_t>(bands));
    for (int i = 0; i < bands; ++i) bandItems_[i].clear();
    batchOpaque_.clear();
    const auto& batches = list.batches();
    for (size_t bi = 0; bi < batches.size(); ++bi) {
        const DrawBatch& b = batches[bi];
        batchOpaque_.push_back(b.texture && Opaque(*b.texture));
        const Vertex* base = verts.data() + b.firstVertex;
        const int* ind = idx.data() + b.firstIndex;
        for (uint32_t i = 0; i + 2 < b.indexCount;) {
            // Six indices at a time (a quad or two triangles), then any triangles left over.
            uint32_t count = i + 5 < b.indexCount && i < b.indexCount - b.indexCount % 6 ? 6 : 3;
            float lo = base[ind[i]].position.y, hi = lo;
            for (uint32_t k = 1; k < count; ++k) {
                float y = base[ind[i + k]].position.y;
                lo = std::min(lo, y), hi = std::max(hi, y);
            }
            int r0 = std::max(FirstCentre(lo), 0), r1 = std::min(FirstCentre(hi), H);
            for (int band = r0 / kBandRows; r0 < r1 && band * kBandRows < r1; ++band)
                bandItems_[band].push_back({static_cast<uint32_t>(bi), i, count});
            i += count;
        }
    }
    if (!workers_) {
        workers_ = std::make_unique<raster::Workers>(wantLanes_);
        lanes_.resize(static_cast<size_t>(workers_->lanes()));
    }
    // The list and the band lists are only read from here on; each band writes its own rows.
    workers_->Run(bands, [&](int band, int lane) { DrawBand(list, background, band, lanes_[lane]); });
}

void SoftwareRaster::DrawBand(const DrawList& list, const Color32* background, int band, Band& lane) {
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    const auto& batches = list.batches();
    lane.y0 = band * kBandRows;
    lane.y1 = std::min(lane.y0 + kBandRows, frame_.height);
    if (background) ClearRows(lane.y0, lane.y1, *background);
    for (const BandItem& it : bandItems_[band]) {
        const DrawBatch& b = batches[it.batch];
        const Vertex* base = verts.data() + b.firstVertex;
        const int* q = idx.data() + b.firstIndex + it.index;
        if (it.count == 3) {
            DrawTriangle(lane, base[q[0]], base[q[1]], base[q[2]], b.texture, b.blend);
        } else if (q[1] == q[0] + 1 && q[2] == q[0] + 2 && q[3] == q[0] && q[4] == q[0] + 2 &&
                   q[5] == q[0] + 3) {
            // Quads arrive as (0 1 2) (0 2 3) over four consecutive vertices.
            DrawQuad(lane, base + q[0], b.texture, b.blend, batchOpaque_[it.batch] != 0);
        } else {
            DrawTriangle(lane, base[q[0]], base[q[1]], base[q[2]], b.texture, b.blend);
            DrawTriangle(lane, base[q[3]], base[q[4]], base[q[5]], b.texture, b.blend);
        }
    }
}

bool SoftwareRaster::AlignedRect(const Vertex* v, Rect& r) const {
    // Axis aligned: top and bottom edges horizontal, sides vertical, texture coordinates
    // following x and y separately, one colour.
    bool aligned = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                   v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x &&
                   v[0].uv.y == v[1].uv.y && v[2].uv.y == v[3].uv.y && v[0].uv.x == v[3].uv.x &&
                   v[1].uv.x == v[2].uv.x && v[0].color == v[1].color && v[0].color == v[2].color &&
                   v[0].color == v[3].color;
    if (!aligned) return false;
    float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[3].position.y;
    r = {0, 0, 0, 0};
    if (x0 == x1 || y0 == y1) return true;
    int W = frame_.width, H = frame_.height;
    r.x0 = std::max(FirstCentre(std::min(x0, x1)), 0), r.x1 = std::min(FirstCentre(std::max(x0, x1)), W);
    r.y0 = std::max(FirstCentre(std::min(y0, y1)), 0), r.y1 = std::min(FirstCentre(std::max(y0, y1)), H);
    if (r.x0 >= r.x1 || r.y0 >= r.y1) r = {0, 0, 0, 0};
    return true;
}

bool SoftwareRaster::CoversFrame(const DrawList& list) {
    // The leading quads that overwrite every pixel they touch: axis aligned, alpha blended, of
    // an opaque texture (or none) at full alpha. Whatever follows them may blend, so the
    // search stops at the first other quad.
    rects_.clear();
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    constexpr size_t kMaxRects = 256;
    bool covering = true;
    for (const DrawBatch& b : list.batches()) {
        if (!covering || b.blend != BlendMode::Alpha || (b.texture && !Opaque(*b.texture)) ||
            b.indexCount % 6)
            break;
        const Vertex* base = verts.data() + b.firstVertex;
        const int* ind = idx.data() + b.firstIndex;
        for (uint32_t i = 0; i < b.indexCount && covering; i += 6) {
            const int* q = ind + i;
            Rect r;
            bool quad =
                q[1] == q[0] + 1 && q[2] == q[0] + 2 && q[3] == q[0] && q[4] == q[0] + 2 && q[5] == q[0] + 3;
            covering =
                quad && AlignedRect(base + q[0], r) && base[q[0]].color.a == 255 && rects_.size() < kMaxRects;
            if (covering && r.x0 < r.x1) rects_.push_back(r);
        }
    }
    if (rects_.empty()) return false;
    // Coverage changes only where a rectangle starts or ends: test one row per band.
    std::vector<int>& rows = bands_;
    rows.clear();
    for (const Rect& r : rects_) rows.push_back(r.y0), rows.push_back(r.y1);
    rows.push_back(0);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::pair<int, int>>& spans = coverSpans_;
    for (int y : rows) {
        if (y >= frame_.height) break;
        spans.clear();
        for (const Rect& r : rects_)
            if (r.y0 <= y && y < r.y1) spans.push_back({r.x0, r.x1});
        std::sort(spans.begin(), spans.end());
        int reach = 0;
        for (const auto& [a, b] : spans) {
            if (a > reach) break;
            reach = std::max(reach, b);
        }
        if (reach < frame_.width) return false;
    }
    return true;
}

void SoftwareRaster::Draw(const DrawList& list, Color32 background) {
    // A frame whose first quads cover it (a full-screen background) needs no clearing.
    DrawBands(list, CoversFrame(list) ? nullptr : &background);
}

void SoftwareRaster::DrawQuad(Band& band, const Vertex* v, const Texture* tex, BlendMode blend,
                              bool opaqueTexture) {
    Rect rect;
    if (!AlignedRect(v, rect)) {
        const Vertex* corners[4] = {v, v + 1, v + 2, v + 3};
        // One shape only for parallelograms: the attribute planes are exact there, while a
        // trapezoid (a tapering strip) needs its two triangles to interpolate correctly.
        Vec2 skew = v[0].position + v[2].position - v[1].position - v[3].position;
        if (std::fabs(skew.x) < 0.25f && std::fabs(skew.y) < 0.25f && Convex(corners))
            DrawConvex(band, corners, 4, tex, blend);
        else {
            DrawTriangle(band, v[0], v[1], v[2], tex, blend);
            DrawTriangle(band, v[0], v[2], v[3], tex, blend);
        }
        return;
    }
    const int px0 = rect.x0, px1 = rect.x1, py0 = std::max(rect.y0, band.y0),
              py1 = std::min(rect.y1, band.y1);
    if (px0 >= px1 || py0 >= py1) return;
    float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[3].position.y;
    float u0 = v[0].uv.x, u1 = v[1].uv.x, t0 = v[0].uv.y, t1 = v[3].uv.y;
    int W = frame_.width;
    Color32 color = v[0].color;
    Color32* fb = frame_.pixels.data();
    if (!tex) {
        for (int y = py0; y < py1; ++y)
            FlatRow(fb + static_cast<size_t>(y) * W + px0, px1 - px0, color, blend);
        return;
    }
    int tw = tex->width(), th = tex->height();
    const Color32* texels = tex->pixels().data();
    float dudx = (u1 - u0) / (x1 - x0), dtdy = (t1 - t0) / (y1 - y0);
    // Texel column of each covered pixel, computed once for all rows.
    std::vector<int>& cols = band.cols;
    std::vector<Color32>& gathered = band.span;
    cols.resize(static_cast<size_t>(px1 - px0));
    gathered.resize(cols.size());
    for (int x = px0; x < px1; ++x) cols[x - px0] = TexelIndex(u0 + (x + 0.5f - x0) * dudx, tw);
    bool white = White(color);
    bool copy = opaqueTexture && color.a == 255 && blend == BlendMode::Alpha;
    bool contiguous = cols.back() - cols.front() == px1 - px0 - 1;  // one texel per pixel, left to right
    bool oneToOne = contiguous && std::fabs(std::fabs(dtdy) * th - 1) < 1e-3f;
    if (!oneToOne && tex->filterMode == FilterMode::Bilinear) {
        // Columns sample the same two texels with the same weight on every row.
        const float tw256 = static_cast<float>(tw) * 256.0f, th256 = static_cast<float>(th) * 256.0f;
        const int n = px1 - px0;
        band.tapX.resize(static_cast<size_t>(n) * 2);
        band.tapW.resize(static_cast<size_t>(n));
        for (int x = px0; x < px1; ++x) {
            raster::Tap c = raster::TapAt(u0 + (x + 0.5f - x0) * dudx, tw256, tw);
            band.tapX[x - px0] = c.i0;
            band.tapX[n + x - px0] = c.i1;
            band.tapW[x - px0] = static_cast<uint16_t>(c.w);
        }
        const auto* words = reinterpret_cast<const uint32_t*>(static_cast<const void*>(texels));
        auto* span = reinterpret_cast<uint32_t*>(static_cast<void*>(gathered.data()));
        for (int y = py0; y < py1; ++y) {
            raster::Tap r = raster::TapAt(t0 + (y + 0.5f - y0) * dtdy, th256, th);
            const int row0 = r.i0 * tw, row1 = r.i1 * tw;
            const uint16_t wy = static_cast<uint16_t>(r.w);
            raster::TapRun run{
                band.tapX.data(), band.tapX.data() + n, band.tapW.data(), &row0, &row1, &wy, true};
            raster::BilinearRun(words, run, n, span);
            BlendRow(fb + static_cast<size_t>(y) * W + px0, gathered.data(), n, color, blend);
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

void SoftwareRaster::DrawTriangle(Band& band, const Vertex& a, const Vertex& b, const Vertex& c,
                                  const Texture* tex, BlendMode blend) {
    const Vertex* v[3] = {&a, &b, &c};
    DrawConvex(band, v, 3, tex, blend);
}

}  // namespace platform
