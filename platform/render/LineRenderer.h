#pragma once
// A polyline with width: points in world space, or in the object's local space when
// useWorldSpace is off. Width and colour run from start to end along the line. A texture
// repeats textureScale.x times along the whole line and textureScale.y times across it.

#include <memory>
#include <vector>

#include "platform/render/Drawable.h"
#include "platform/render/Texture.h"

namespace platform {

class LineRenderer final : public ComponentT<LineRenderer, Drawable> {
public:
    // --- Settings ---
    bool useWorldSpace = true;
    float startWidth = 1, endWidth = 1;
    Color startColor = Color::white(), endColor = Color::white();
    std::shared_ptr<Texture> texture;  // null: flat colour
    Vec2 textureScale{1, 1};

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0))); }
    void SetPosition(int index, Vec3 p) { positions_.at(static_cast<size_t>(index)) = p; }
    Vec3 GetPosition(int index) const { return positions_.at(static_cast<size_t>(index)); }
    void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
    const std::vector<Vec3>& positions() const { return positions_; }
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color c) { startColor = endColor = c; }

    void Draw(DrawContext& ctx) const override;

private:
    std::vector<Vec3> positions_;
};

}  // namespace platform
