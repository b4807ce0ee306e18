// The step rule the spring pad and the boxing glove share. A launcher throws by moving a
// kinematic body of its own into what it meets, one physics step at a time, and lets
// contact resolution do the throwing: it never pushes the ball itself.
//
// A phase heads for a target: each step it asks the body to move to the next point and
// takes as its current point the body's position read right after the request. A move is
// carried out in the coming physics step, so that read is still the position before the
// move: the next step asks for the same point again (the body is there by then) and only
// the step after that goes on. A body therefore moves every other step, at force / 0.02
// units per second while it moves; a phase ends once the point read is within 0.04.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Node;
class RigidBody2D;
}  // namespace engine

namespace kegloop {

enum class LaunchRule {
    Advance,   ///< toward the target by at most the launcher's force
    Ease,      ///< 40% of the way to the target
};

inline constexpr float kLaunchEndDistance = 0.04f;

/// The point after `current` on the way to `target`.
engine::Vec2 NextLaunchPoint(engine::Vec2 current, engine::Vec2 target, LaunchRule rule, float force);

/// One phase: moves `body` toward `target` step by step until the position read is within
/// 0.04 of it. Ends at once when the body is gone.
engine::Routine LaunchPhase(engine::Ref<engine::RigidBody2D> body, engine::Vec2 target, LaunchRule rule, float force);

/// The node's own up direction in the world (its local +y), unit length.
engine::Vec2 UpAxis(const engine::Node& node);

}  // namespace kegloop
