#pragma once
// The game's view of the physics world of the running Host (Host::Current()): gravity, the
// layer matrix and queries, in world units. See PhysicsWorld for the details.

#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit2D.h"

namespace platform {

class Collider2D;

namespace Physics2D {
Vec2 gravity();
void SetGravity(Vec2 g);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool on);

Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask,
                          QueryTriggers triggers = QueryTriggers::UseGlobal);
std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, int layerMask,
                                          QueryTriggers triggers = QueryTriggers::UseGlobal);
Collider2D* OverlapPoint(Vec2 point, int layerMask, QueryTriggers triggers = QueryTriggers::UseGlobal);
// A zero distance or direction tests the circle at origin (an overlap).
RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
void SyncTransforms();
}  // namespace Physics2D

}  // namespace platform
