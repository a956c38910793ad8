#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Strip.h"

namespace platform {

TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : ComponentT<TrailRenderer, Drawable>(o), time(o.time), startWidth(o.startWidth), endWidth(o.endWidth),
      startColor(o.startColor), endColor(o.endColor), minVertexDistance(o.minVertexDistance), emitting(o.emitting),
      texture(o.texture) {}

void TrailRenderer::LateUpdate() {
    now_ = Time::timeAsDouble();
    while (!points_.empty() && now_ - points_.front().time > time) points_.pop_front();
    if (!emitting) return;
    Vec2 p = transform().position().xy();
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
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) pts.push_back({it->position, 0, {}, 0});
    if (pts.size() < 2) return;
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        total += Vec2::Distance(pts[i].position, pts[i - 1].position);
        pts[i].u = total;
    }
    Color tint = material().color;
    size_t first = withHead ? 1 : 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        double born = i < first ? now_ : points_[points_.size() - 1 - (i - first)].time;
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
