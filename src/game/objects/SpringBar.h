// A bar that bends slowly under a ball that lands on it and then snaps back, throwing the
// ball. It turns about its own origin, from the angle it was placed at (a bar placed turned
// keeps that as its rest, where snapping it to 0 would have flattened it): `toAngle` degrees
// at `rotateVel` a physics step, counter-clockwise, or clockwise for a mirrored bar.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class RigidBody2D;
}

namespace kegloop {

class SpringBar : public engine::Component {
    ENGINE_COMPONENT(SpringBar)
public:
    engine::Ref<engine::RigidBody2D> rb;   ///< the bar's kinematic body, on this node
    float toAngle = 30;                    ///< degrees
    float rotateVel = 0.4f;                ///< degrees a physics step
    int flip = 1;                          ///< at start: +1, or -1 for a negative local x scale
    bool isPushing = false;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The rotation the bar rests at (its rotation at start), degrees.
    float restAngle() const { return rest_; }

private:
    engine::Routine DoPush();
    float rest_ = 0;
};

}  // namespace kegloop
