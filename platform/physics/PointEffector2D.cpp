/*
 * Keeps an effector on its world's list while enabled. AddEffector sets world_ and RemoveEffector
 * clears it, so the destructor of an effector that was already disabled finds null and does not
 * remove it a second time.
 */
#include "platform/physics/PointEffector2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/WorldImpl.h"

namespace platform {

PointEffector2D::~PointEffector2D() {
    if (world_) world_->RemoveEffector(*this);
}

void PointEffector2D::OnEnable() {
    world_ = &PhysicsWorld::Of(gameObject().scene().host()).impl();
    world_->AddEffector(*this);
}

void PointEffector2D::OnDisable() {
    if (world_) world_->RemoveEffector(*this);
}

void WorldImpl::AddEffector(PointEffector2D& e) {
    if (Listed(effectors, e)) return;
    e.world_ = this;
    Enlist(effectors, e);
}

void WorldImpl::RemoveEffector(PointEffector2D& e) {
    Unlist(effectors, e);
    e.world_ = nullptr;
}

}  // namespace platform
