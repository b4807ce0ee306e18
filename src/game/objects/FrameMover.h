// Base of the movers that travel or turn by themselves at a steady rate. Without a body
// they move their transform once per frame, scaled by the frame time: decoration. With a
// kinematic RigidBody2D on the node they move that body once per physics step instead
// (MovePosition / MoveRotation), so balls they meet are pushed and carried, not overlapped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RigidBody2D;
}

namespace kegloop {

/// `from` moved toward `to` by at most `maxStep`.
engine::Vec2 StepTowards(engine::Vec2 from, engine::Vec2 to, float maxStep);

class FrameMover : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

protected:
    /// Moves on by `dt` seconds of game time.
    virtual void Advance(float dt) = 0;
    /// World position (of the body, when it moves one).
    engine::Vec3 Position() const;
    void MoveTo(engine::Vec3 world);
    /// Local Euler angles; a body takes the z turn (content sits unturned at the origin).
    void TurnTo(engine::Vec3 euler);
    bool MovesBody() const;

private:
    engine::RigidBody2D* body_ = nullptr;   // kinematic, on this node; found at start
};

}  // namespace kegloop
