/*
 * Puts the effector into its scene's physics world while it is enabled; the world applies the
 * forces from these settings.
 */
#include "engine/physics/PointEffector2D.h"

#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

PointEffector2D::~PointEffector2D() {
    // An effector that was never enabled has no world and index -1, so there is nothing to remove.
    if (world_ && index_ >= 0) world_->RemoveEffector(*this);
}

void PointEffector2D::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("forceMagnitude", forceMagnitude);
    v("forceVariation", forceVariation);
    v("distanceScale", distanceScale);
    v("forceMode", forceMode);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("useColliderMask", useColliderMask);
    v("colliderMask", colliderMask);
}

void PointEffector2D::OnEnable() {
    world_ = &PhysicsWorld2D::Of(scene());
    world_->AddEffector(*this);
}

void PointEffector2D::OnDisable() {
    if (world_) world_->RemoveEffector(*this);
}

}  // namespace engine
