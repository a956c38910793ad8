/*
 * Keeps colliders in step with the physics world and cuts their shapes into convex pieces.
 * OnEnable finds the world through the scene's host and adds the collider to it. While a collider
 * is not registered its setters only store their value; once it is, they go through Rebuild so
 * that the world refreshes the fixtures. BuildShape maps an outline into the body's space and
 * emits a circle or convex polygons, with concave or many-cornered outlines cut into triangles.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/WorldImpl.h"

namespace platform {

// The runtime members stay at their defaults. With a copied registered_, the destructor would ask
// the world to remove a collider that was never added.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), isTrigger_(o.isTrigger_), offset_(o.offset_), material_(o.material_) {}

Collider2D::~Collider2D() {
    if (registered_ && world_) world_->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    world_ = &PhysicsWorld::Of(gameObject().scene().host()).impl();
    world_->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (registered_ && world_) world_->RemoveCollider(*this);
}

void Collider2D::OnLayerChanged() {
    if (registered_ && world_) world_->RefilterFixtures(*this);
}

// Size and offset changes arrive with reshapeOnly true, trigger and material changes with false.
void Collider2D::Rebuild(bool reshapeOnly) {
    if (registered_ && world_) world_->RebuildFixtures(*this, reshapeOnly);
}

void Collider2D::SetIsTrigger(bool trigger) {
    // Setting the same value again must not re-create the fixtures, since current touches would
    // begin anew.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Rebuild(false);
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
    material_ = material;
    Rebuild(false);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (!body_ || !body_->IsEnabled()) return false;
    // Fixtures live in Box2D's units, so the point is converted first; one piece containing it is
    // enough.
    b2Vec2 p = units::ToB2(point);
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(p)) return true;
    return false;
}

// --- Shapes -------------------------------------------------------------------------------------

namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for counter-clockwise outlines: the unit square gives (0 + 1 + 1 + 0) / 2
// = 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Expects counter-clockwise order, where a negative cross product is a right turn and so a dent.
bool IsConvex(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) < 0) return false;
    return true;
}

// The triangle must be counter-clockwise; points on its border count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon without collinear corners.
void Triangulate(const std::vector<Vec2>& p, ShapeSink& sink) {
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    while (idx.size() > 3) {
        size_t m = idx.size();
        bool clipped = false;
        // Looks for one ear, then starts over because its neighbours have changed. Each ear
        // removes one corner, so an L with 6 corners ends as 4 triangles.
        for (size_t i = 0; i < m && !clipped; ++i) {
            Vec2 a = p[idx[(i + m - 1) % m]], b = p[idx[i]], c = p[idx[(i + 1) % m]];
            if (Cross(b - a, c - b) <= 0) continue;  // a reflex corner is no ear
            bool empty = true;
            for (size_t k = 0; k < m && empty; ++k) {
                // The ear's own corners lie on its border and would otherwise count as inside.
                if (k == i || k == (i + 1) % m || k == (i + m - 1) % m) continue;
                if (InTriangle(p[idx[k]], a, b, c)) empty = false;
            }
            if (!empty) continue;
            Vec2 tri[3] = {a, b, c};
            sink.AddPolygon(tri, 3);
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return;  // self-crossing outline: keep what was cut so far
    }
    Vec2 tri[3] = {p[idx[0]], p[idx[1]], p[idx[2]]};
    sink.AddPolygon(tri, 3);
}

}  // namespace

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShape(const Affine2& toBody, ShapeSink& sink) const {
    // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 scaled by 2 and 3
    // becomes 1.5.
    float sx = std::hypot(toBody.a, toBody.b), sy = std::hypot(toBody.c, toBody.d);
    sink.AddCircle(toBody.Apply(offset()), radius_ * std::max(sx, sy));
}

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShape(const Affine2& toBody, ShapeSink& sink) const {
    Vec2 h = size_ * 0.5f, o = offset();
    // Mapping each corner keeps any rotation or skew; a mirrored mapping makes the order
    // clockwise, which the sink accepts.
    Vec2 pts[4] = {toBody.Apply(o + Vec2{-h.x, -h.y}), toBody.Apply(o + Vec2{h.x, -h.y}),
                   toBody.Apply(o + Vec2{h.x, h.y}), toBody.Apply(o + Vec2{-h.x, h.y})};
    sink.AddPolygon(pts, 4);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildShape(const Affine2& toBody, ShapeSink& sink) const {
    std::vector<Vec2> p;
    p.reserve(points_.size());
    for (Vec2 q : points_) p.push_back(toBody.Apply(q + offset()));
    // IsConvex and Triangulate both need counter-clockwise order, which clockwise input or a
    // mirrored mapping would break.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    // Collinear corners would stall the ear clipping and add nothing to the shape.
    for (size_t i = 0; p.size() >= 3 && i < p.size();) {
        size_t n = p.size();
        Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        // The first term compares the sine of the turn with 1e-6, whatever the edge lengths; the
        // second also drops repeated points, whose edge has no length. After an erase, i stays put
        // because the next corner has moved into its place.
        if (std::fabs(Cross(b - a, c - b)) <= 1e-6f * (b - a).magnitude() * (c - b).magnitude() + 1e-9f)
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    // Nothing with an area is left, as with an empty list or a scale of zero.
    if (p.size() < 3) return;
    if (p.size() <= 8 && IsConvex(p))
        sink.AddPolygon(p.data(), static_cast<int>(p.size()));
    else
        Triangulate(p, sink);
}

}  // namespace platform
