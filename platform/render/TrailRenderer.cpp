/*
 * Records the object's positions with their times and draws them as a ribbon whose width and
 * colour change with age. LateUpdate drops expired points from the front of points_ and adds new
 * ones at the back; Draw thins them, measures the path and passes it to AddStrip. Ages are taken
 * from the now_ that LateUpdate stored.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Strip.h"

namespace platform {

// Copies the settings but not the recorded points, so a copy does not inherit the trail; a new
// setting has to be added here too.
TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : ComponentT<TrailRenderer, Drawable>(o),
      time(o.time),
      startWidth(o.startWidth),
      endWidth(o.endWidth),
      startColor(o.startColor),
      endColor(o.endColor),
      minVertexDistance(o.minVertexDistance),
      breakDistance(o.breakDistance),
      emitting(o.emitting),
      texture(o.texture) {}

void TrailRenderer::LateUpdate() {
    now_ = Time::timeAsDouble();
    while (!points_.empty() && now_ - points_.front().time > time) points_.pop_front();
    // Tested after the expiry above, so a trail that stopped emitting still runs out.
    if (!emitting) return;
    Vec2 p = transform().position().xy();
    // A jump beyond breakDistance starts a fresh trail instead of stretching the ribbon across the
    // gap.
    if (!points_.empty() && breakDistance > 0 && Vec2::Distance(points_.back().position, p) > breakDistance)
        points_.clear();
    if (points_.empty() || Vec2::Distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now_});
}

void TrailRenderer::Draw(DrawContext& ctx) const {
    if (points_.empty() || time <= 0) return;
    std::vector<StripPoint> pts;
    pts.reserve(points_.size() + 1);
    // Head first: the strip runs from the object back to the oldest point.
    Vec2 head = transform().position().xy();
    bool withHead = emitting && Vec2::Distance(head, points_.back().position) > 1e-3f;
    if (withHead) pts.push_back({head, 0, {}, 0});
    // Points closer together than half the ribbon's width fold it over at every wobble (a ball
    // pressed against a wall, rolling slowly): they are thinned out, the oldest always kept.
    std::vector<size_t> kept;  // indices into points_, newest first
    const float spacing = std::max(minVertexDistance, std::max(startWidth, endWidth) * 0.5f);
    // The decrement inside the test lets the unsigned index reach 0 and stop.
    for (size_t k = points_.size(); k-- > 0;) {
        Vec2 last = pts.empty() ? points_[k].position : pts.back().position;
        bool oldest = k == 0;
        if (!pts.empty() && !oldest && Vec2::Distance(points_[k].position, last) < spacing) continue;
        pts.push_back({points_[k].position, 0, {}, 0});
        kept.push_back(k);
    }
    if (pts.size() < 2) return;
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        total += Vec2::Distance(pts[i].position, pts[i - 1].position);
        // Holds the distance so far until the last loop divides it: distances 0, 3 and 4 become 0,
        // 0.75 and 1.
        pts[i].u = total;
    }
    Color tint = material().color;
    size_t first = withHead ? 1 : 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // With a head, pts[i] belongs to kept[i - 1]; the head has no recorded time and counts as
        // new.
        double born = i < first ? now_ : points_[kept[i - first]].time;
        float age = static_cast<float>((now_ - born) / time);
        age = age < 0 ? 0 : (age > 1 ? 1 : age);
        pts[i].width = startWidth + (endWidth - startWidth) * age;
        Color c = Color::Lerp(startColor, endColor, age);
        pts[i].color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        pts[i].u = total > 0 ? pts[i].u / total : 0;
    }
    AddStrip(ctx, pts, texture.get(), material().blendMode);
}

}  // namespace platform
