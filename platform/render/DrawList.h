#pragma once
// What the renderers produce each frame: triangles in screen pixels (origin top left, y
// down), grouped in batches that share a texture and a blend mode. The back end draws the
// batches in order, so the order of the Add calls is the draw order.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace platform {

class TextCache;

// Laid out like SDL_Vertex so the back end can hand the array over without copying.
struct Vertex {
    Vec2 position;
    Color32 color;
    Vec2 uv;
};

struct DrawBatch {
    const Texture* texture = nullptr;  // null: flat colour
    BlendMode blend = BlendMode::Alpha;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // indices are relative to firstVertex
};

class DrawList {
public:
    void Clear();
    // Corners in order top left, top right, bottom right, bottom left (any winding works).
    void AddQuad(const Texture* texture, BlendMode blend, const Vec2 (&p)[4], const Vec2 (&uv)[4], Color32 color);
    void AddQuad(const Texture* texture, BlendMode blend, const Vec2 (&p)[4], const Vec2 (&uv)[4],
                 const Color32 (&colors)[4]);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    size_t quadCount() const { return indices_.size() / 6; }

private:
    DrawBatch& BatchFor(const Texture* texture, BlendMode blend);
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
};

// The camera's view for one frame: how world points map to output pixels.
struct RenderView {
    Vec2 cameraPosition;
    float pixelsPerUnit = 1;  // output pixels per world unit
    int width = 0, height = 0;
    Vec2 worldMin, worldMax;  // visible world rectangle

    Vec2 ToScreen(Vec2 world) const {
        return {width * 0.5f + (world.x - cameraPosition.x) * pixelsPerUnit,
                height * 0.5f - (world.y - cameraPosition.y) * pixelsPerUnit};
    }
    // A world box that overlaps the view (with a margin for anti-aliased edges).
    bool Overlaps(Vec2 min, Vec2 max) const {
        return max.x >= worldMin.x && min.x <= worldMax.x && max.y >= worldMin.y && min.y <= worldMax.y;
    }
};

struct DrawContext {
    DrawList& list;
    const RenderView& view;
    TextCache* text = nullptr;  // null when no font could be loaded
};

}  // namespace platform
