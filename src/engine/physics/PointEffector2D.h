// Pushes every dynamic body whose collider overlaps the effector's area away from the
// node's position, every step (a negative magnitude pulls). The area is the node's
// colliders marked usedByEffector, or all of its colliders when none is marked. The
// effector's own body is never pushed.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class PhysicsWorld2D;

enum class EffectorForceMode2D { Constant = 0, InverseLinear = 1, InverseSquared = 2 };

class PointEffector2D final : public Component {
    ENGINE_COMPONENT(PointEffector2D)
public:
    ~PointEffector2D() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Newtons (for Constant; scaled by distance for the inverse modes).
    float forceMagnitude = 0;
    /// Random extra magnitude in [0, forceVariation] per body and step.
    float forceVariation = 0;
    /// Distances are multiplied by this before the inverse modes use them.
    float distanceScale = 1;
    EffectorForceMode2D forceMode = EffectorForceMode2D::Constant;
    /// Extra linear and angular damping of bodies inside, 1/s.
    float drag = 0;
    float angularDrag = 0;
    /// Only bodies whose colliders are on these layers are pushed (with useColliderMask).
    bool useColliderMask = false;
    int colliderMask = -1;

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world_ = nullptr;
    int32_t index_ = -1;
    bool reportedBad_ = false;  // its bad settings were logged
};

}  // namespace engine
