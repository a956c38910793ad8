#include "platform/render/DrawList.h"

namespace platform {

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

DrawBatch& DrawList::BatchFor(const Texture* texture, BlendMode blend) {
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend) {
        DrawBatch b;
        b.texture = texture;
        b.blend = blend;
        b.firstVertex = static_cast<uint32_t>(vertices_.size());
        b.firstIndex = static_cast<uint32_t>(indices_.size());
        batches_.push_back(b);
    }
    return batches_.back();
}

void DrawList::AddQuad(const Texture* texture, BlendMode blend, const Vec2 (&p)[4], const Vec2 (&uv)[4],
                       Color32 color) {
    const Color32 colors[4] = {color, color, color, color};
    AddQuad(texture, blend, p, uv, colors);
}

void DrawList::AddQuad(const Texture* texture, BlendMode blend, const Vec2 (&p)[4], const Vec2 (&uv)[4],
                       const Color32 (&colors)[4]) {
    DrawBatch& b = BatchFor(texture, blend);
    int base = static_cast<int>(b.vertexCount);
    for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], colors[i], uv[i]});
    // Triangles (0 1 2) and (0 2 3): the software rasteriser recognises this pattern as one
    // quad (and an axis-aligned one as a rectangle to copy by rows); SDL's own software
    // renderer does the same for this order only.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i : idx) indices_.push_back(base + i);
    b.vertexCount += 4;
    b.indexCount += 6;
}

}  // namespace platform
