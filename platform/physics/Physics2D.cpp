/*
 * Forwards each call to the PhysicsWorld of the host that is current at that moment. No reference
 * is kept between calls, so settings and queries follow a change of current host. PhysicsWorld::Of
 * adds a world with default settings if the host has none, so even a plain getter can create it.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Host.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::Physics2D {

namespace {
PhysicsWorld& World() {
    return PhysicsWorld::Of(Host::Current());
}
}  // namespace

Vec2 gravity() {
    return World().gravity();
}
void SetGravity(Vec2 g) {
    World().SetGravity(g);
}
// A layer outside 0..31 is logged and changes nothing. A valid pair re-filters every collider in
// the world, whether or not the matrix really changed.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool GetIgnoreLayerCollision(int layerA, int layerB) {
    return World().GetIgnoreLayerCollision(layerA, layerB);
}
bool queriesHitTriggers() {
    return World().queriesHitTriggers();
}
void SetQueriesHitTriggers(bool on) {
    World().SetQueriesHitTriggers(on);
}

Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask, QueryTriggers triggers) {
    return World().OverlapCircle(point, radius, layerMask, triggers);
}
std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, int layerMask, QueryTriggers triggers) {
    return World().OverlapCircleAll(point, radius, layerMask, triggers);
}
Collider2D* OverlapPoint(Vec2 point, int layerMask, QueryTriggers triggers) {
    return World().OverlapPoint(point, layerMask, triggers);
}
RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask,
                        QueryTriggers triggers) {
    return World().CircleCast(origin, radius, direction, distance, layerMask, triggers);
}
void SyncTransforms() {
    World().SyncTransforms();
}

}  // namespace platform::Physics2D
