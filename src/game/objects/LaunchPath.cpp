/*
 * Computes single steps toward a target and runs them as a coroutine, one request per physics
 * step.
 */
#include "game/objects/LaunchPath.h"

#include "engine/core/Node.h"
#include "engine/physics/RigidBody2D.h"

namespace kegloop {

using engine::Vec2;

Vec2 NextLaunchPoint(Vec2 current, Vec2 target, LaunchRule rule, float force) {
    // Each step leaves 0.6 of the gap, so Ease never quite arrives: a gap of 1 is 0.028 after
    // seven moves, within kLaunchEndDistance.
    if (rule == LaunchRule::Ease) return Vec2::Lerp(current, target, 0.4f);
    Vec2 d = target - current;
    float len = d.Length();
    if (len <= force || len == 0) return target;
    return current + d * (force / len);
}

engine::Routine LaunchPhase(engine::Ref<engine::RigidBody2D> body, Vec2 target, LaunchRule rule, float force) {
    if (!body) co_return;
    Vec2 current = body->position();
    while (Vec2::Distance(current, target) > kLaunchEndDistance) {
        body->MovePosition(NextLaunchPoint(current, target, rule, force));
        current = body->position();
        co_await engine::Wait::NextFixedStep();
        // The body may be destroyed during the wait, so it is tested before the loop uses it
        // again.
        if (!body) co_return;
    }
}

Vec2 UpAxis(const engine::Node& node) {
    Vec2 up = node.TransformVector({0, 1});
    float len = up.Length();
    return len > 0 ? up * (1 / len) : Vec2{0, 1};
}

}  // namespace kegloop
