// A platform that shuttles back and forth along waypoints without pausing: a kinematic
// body moved once per physics step, so balls on it are carried and balls in its way pushed.
// Waypoint 0 is where the body starts, then one per child of `wayPointHolder`, in child
// order. A waypoint counts as reached within 0.05 units.
//
// `speed` is a distance per physics step (0.02 s), not per second: 0.04 is 2 units a second.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class RigidBody2D;
}

namespace kegloop {

class MoveablePlatform : public engine::Component {
    ENGINE_COMPONENT(MoveablePlatform)
public:
    static constexpr float kArrival = 0.05f;   ///< units

    engine::Ref<engine::RigidBody2D> rb;
    engine::Ref<engine::Node> wayPointHolder;   ///< children mark the waypoints; may be absent
    std::vector<engine::Vec3> wayPoints;
    float speed = 3;                            ///< units per physics step
    bool canMove = false;
    int count = 0;                              ///< the waypoint being approached
    int dir = 1;                                ///< +1 forward, -1 back

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

    /// Builds the route and starts moving (a route of fewer than two points stays put).
    void Active();
};

}  // namespace kegloop
