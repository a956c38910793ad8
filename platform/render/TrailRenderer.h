#pragma once
// A ribbon behind a moving object: it records the object's world position as it moves and
// draws the last `time` seconds (game time) of the path, from startWidth/startColor at the
// object to endWidth/endColor at the oldest point. While `emitting` is off it records
// nothing and the recorded part fades out with its age.

#include <deque>
#include <memory>

#include "platform/render/Drawable.h"
#include "platform/render/Texture.h"

namespace platform {

class TrailRenderer final : public ComponentT<TrailRenderer, Drawable> {
public:
    // --- Settings ---
    float time = 1;  // seconds a point stays
    float startWidth = 10, endWidth = 0;
    Color startColor = Color::white(), endColor = {1, 1, 1, 0};
    float minVertexDistance = 4;  // world units between recorded points
    // A move longer than this in one frame is a jump (a respawn, a warp), not a path: the
    // trail starts afresh instead of drawing a slab across the gap. 0: never.
    float breakDistance = 200;
    bool emitting = true;
    std::shared_ptr<Texture> texture;  // stretched once along the trail; null: flat colour

    TrailRenderer() = default;
    // A copy starts with an empty path.
    TrailRenderer(const TrailRenderer& o);

    // Forgets the recorded path.
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vec2 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)).position; }

    // Records the frame's position (after every Update, so it sees where the object ended up).
    void LateUpdate() override;
    void Draw(DrawContext& ctx) const override;

private:
    struct Point {
        Vec2 position;
        double time;  // game time when recorded
    };
    std::deque<Point> points_;  // oldest first
    double now_ = 0;            // game time of the last LateUpdate
};

}  // namespace platform
