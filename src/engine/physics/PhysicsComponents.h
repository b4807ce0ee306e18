// The physics component types, for the content loader's registry.
#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

class ComponentRegistry;

/// Calls fn(static_cast<T*>(nullptr)) once for every physics component type T.
template <typename Fn> void ForEachPhysicsComponent(Fn&& fn) {
    fn(static_cast<RigidBody2D*>(nullptr));
    fn(static_cast<BoxCollider2D*>(nullptr));
    fn(static_cast<CircleCollider2D*>(nullptr));
    fn(static_cast<PolygonCollider2D*>(nullptr));
    fn(static_cast<EdgeCollider2D*>(nullptr));
    fn(static_cast<HingeJoint2D*>(nullptr));
    fn(static_cast<DistanceJoint2D*>(nullptr));
    fn(static_cast<PointEffector2D*>(nullptr));
}

/// Adds every physics component type to `registry`.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
