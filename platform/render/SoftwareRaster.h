#pragma once
// Our own software rasteriser for the offscreen back end. SDL's software renderer copies
// rectangles well but spends a temporary surface on every blended triangle and slows down
// several times on tinted or scaled copies; a game frame (strips, tiles, tinted particles)
// cost it about 13 ms at 1280 x 720. This one draws a DrawList straight into an RGBA
// frame: axis-aligned quads by rows, other triangles with edge functions and the top-left
// rule (shared edges are drawn once, so translucent strips show no seams). Texels that map
// one to one onto pixels are copied exactly; elsewhere a Bilinear texture is filtered and a
// Point texture takes the nearest texel at each pixel centre.
//
// The frame is drawn in bands of rows, each band on whichever thread takes it (see SetLanes).
//
// Files: SoftwareRaster.cpp (frame, batches, axis-aligned quads), SoftwareRasterConvex.cpp
// (triangles and convex quads), SoftwarePixels.h/.cpp (blends, sampling, row loops),
// SoftwareRasterWorkers.h/.cpp (the band threads).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Image.h"

namespace platform {

namespace raster {
class Workers;
}

class SoftwareRaster {
public:
    SoftwareRaster();
    ~SoftwareRaster();
    void Resize(int width, int height);
    int width() const { return frame_.width; }
    int height() const { return frame_.height; }

    void Clear(Color32 color);
    void Draw(const DrawList& list);
    // Clear and Draw in one, skipping the clear when the list's first quads cover the frame.
    void Draw(const DrawList& list, Color32 background);
    const Image& frame() const { return frame_; }
    // Threads that draw bands beside the caller, the caller counted (0: one per core, up to
    // eight). Every count draws the same pixels: bands do not overlap and each sees the list in
    // order. The browser build always draws on the caller.
    void SetLanes(int lanes);
    int lanes() const;

private:
    struct Rect {
        int x0, y0, x1, y1;  // pixels [x0, x1) x [y0, y1), clipped to the frame
    };
    bool Opaque(const Texture& t);
    void ClearRows(int y0, int y1, Color32 color);
    // An axis-aligned quad of one colour, with its pixels in `r` (empty when none are covered).
    bool AlignedRect(const Vertex* v, Rect& r) const;
    bool CoversFrame(const DrawList& list);
    // Draws the list one band of rows at a time; clears each band first to `background`.
    void DrawBands(const DrawList& list, const Color32* background);
    // The rows one lane is drawing, [y0, y1), and that lane's scratch.
    struct Band {
        int y0 = 0, y1 = 1 << 30;
        std::vector<int> cols;       // texel column per pixel of a quad's row
        std::vector<int> tapX;       // bilinear texel columns of a quad's row, x0 then x1
        std::vector<uint16_t> tapW;  // their weights
        std::vector<Color32> span;   // source colours of one row
    };
    void DrawBand(const DrawList& list, const Color32* background, int band, Band& lane);
    void DrawQuad(Band& band, const Vertex* v, const Texture* tex, BlendMode blend, bool opaqueTexture);
    void DrawTriangle(Band& band, const Vertex& a, const Vertex& b, const Vertex& c, const Texture* tex,
                      BlendMode blend);
    // A convex polygon of 3 or 4 corners, as one shape (a quad costs one setup, not two).
    void DrawConvex(Band& band, const Vertex* const* corners, int n, const Texture* tex, BlendMode blend);
    Image frame_;
    struct OpaqueEntry {
        uint64_t version;
        bool opaque;
    };
    std::unordered_map<uint64_t, OpaqueEntry> opaque_;  // by Texture::id()
    std::vector<Rect> rects_;                           // scratch: the quads that cover the frame
    std::vector<int> bands_;                            // scratch: their top and bottom rows
    std::vector<std::pair<int, int>> coverSpans_;       // scratch: their columns on one row
    static constexpr int kBandRows = 32;
    struct BandItem {
        uint32_t batch, index, count;  // six indices of a batch (a quad or two triangles) or three
    };
    std::vector<std::vector<BandItem>> bandItems_;  // per band, what touches it, in draw order
    std::vector<char> batchOpaque_;                 // per batch of the list being drawn
    std::unique_ptr<raster::Workers> workers_;      // made at the first frame drawn
    int wantLanes_ = 0;
    std::vector<Band> lanes_;  // per lane
};

}  // namespace platform
