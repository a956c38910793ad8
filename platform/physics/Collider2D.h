#pragma once
// Collision shapes. A collider belongs to the nearest enabled Rigidbody2D on its object or an
// ancestor; without one it is static, fixed where its object is (moving the object moves it).
// Shapes follow the object's world scale: a ball that grows has a bigger collider. A collider
// whose scaled size is zero takes part in nothing until it has a size again.
//
// CircleCollider2D, BoxCollider2D and PolygonCollider2D are declared here too.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace platform {

class Rigidbody2D;
class WorldImpl;

// Receives a collider's convex pieces in its body's space, in world units.
class ShapeSink {
  public:
    virtual void AddCircle(Vec2 center, float radius) = 0;
    // Counter-clockwise or clockwise, convex, at most 8 points.
    virtual void AddPolygon(const Vec2* points, int count) = 0;

  protected:
    ~ShapeSink() = default;
};

class Collider2D : public Component {
  public:
    Collider2D() = default;
    // A copy takes the settings; it gets fixtures of its own when enabled.
    Collider2D(const Collider2D& o);
    ~Collider2D() override;

    // Triggers report OnTriggerEnter2D instead of pushing back.
    bool isTrigger() const { return isTrigger_; }
    // Changing it at run time re-creates the shape, so current touches begin again.
    void SetIsTrigger(bool trigger);
    // Centre of the shape in the object's local space (scaled with it).
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    const PhysicsMaterial2D& sharedMaterial() const { return material_; }
    void SetSharedMaterial(const PhysicsMaterial2D& material);

    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // Whether the world point lies inside this collider (false while it is not simulated).
    bool OverlapPoint(Vec2 point) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

  protected:
    // Emits the pieces of the shape; `toBody` maps the object's local space to the body's.
    virtual void BuildShape(const Affine2& toBody, ShapeSink& sink) const = 0;
    // Call after a change of the shape's size or place.
    void ShapeChanged() { Rebuild(true); }

  private:
    void Rebuild(bool reshapeOnly);

    friend class WorldImpl;

    bool isTrigger_ = false;
    Vec2 offset_;
    PhysicsMaterial2D material_;
    // Runtime state, never copied:
    WorldImpl* world_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;  // the body it is attached to, or null when static
    b2Body* body_ = nullptr;            // the rigidbody's body or its own static one
    bool ownsBody_ = false;
    std::vector<b2Fixture*> fixtures_;
    Affine2 toBody_;              // object-to-body mapping the fixtures were built with
    uint64_t syncedVersion_ = 0;  // transform version the fixtures match
    size_t worldIndex_ = 0;       // position in the world's collider list
    bool registered_ = false;
};

class CircleCollider2D : public ComponentT<CircleCollider2D, Collider2D> {
  public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius_(radius) {}
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    void BuildShape(const Affine2& toBody, ShapeSink& sink) const override;

  private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public ComponentT<BoxCollider2D, Collider2D> {
  public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size) : size_(size) {}
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

  protected:
    void BuildShape(const Affine2& toBody, ShapeSink& sink) const override;

  private:
    Vec2 size_{1, 1};
};

// A simple polygon (no crossing edges), convex or not; it is cut into convex pieces.
class PolygonCollider2D : public ComponentT<PolygonCollider2D, Collider2D> {
  public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> points) : points_(std::move(points)) {}
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

  protected:
    void BuildShape(const Affine2& toBody, ShapeSink& sink) const override;

  private:
    std::vector<Vec2> points_;
};

}  // namespace platform
