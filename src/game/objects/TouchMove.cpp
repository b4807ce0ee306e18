/*
 * Stays idle until a ball touches it, then moves a physics body along a looping path for a limited
 * time. The contact calls Active, which collects the waypoints, works out the lap time and starts
 * two coroutines: DoWake sets a tween running on the separate node _target, and StopMove counts
 * down to the end. The two sides meet in FixedUpdate, which copies the runner's position to the
 * body while canMove is set. Clearing canMove therefore halts the body even though the tween runs
 * on.
 */
#include "game/objects/TouchMove.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RigidBody2D.h"

namespace kegloop {

using engine::Vec2;
using engine::Vec3;

void TouchMove::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("rb", rb);
    v("wayPointHolder", wayPointHolder);
    v("speed", speed);
    v("pathType", pathType);
    v("carriedObject", carriedObject);
    v("con", con);
    v("target", target);
    v("canRotate", canRotate);
    v("directTo", directTo);
}

const engine::MethodTable* TouchMove::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Active", &TouchMove::Active)
                                                 .Add("Stop", &TouchMove::Stop)
                                                 .Add("Check", &TouchMove::Check);
    return &table;
}

void TouchMove::Start() {
    if (!rb) rb = GetComponent<engine::RigidBody2D>();
    if (!rb) engine::Log::Error("TouchMove: '", node().Path(), "' has no RigidBody2D to move; it stays still");
}

void TouchMove::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (isTouchBall || !collision.collider || !collision.collider->node().CompareTag("Ball")) return;
    Active();
    // Has to follow Active, which clears canMove; in the other order FixedUpdate would keep
    // returning early and the body would not follow the runner.
    canMove = true;
    isTouchBall = true;
}

void TouchMove::Active() {
    if (!_target) _target = scene().CreateNode("_target");
    _target->SetPosition(node().localPosition());
    // Runner minus cargo, so FixedUpdate subtracts it again: a runner at x = 5 and cargo at x = 3
    // give 2, and a runner at 9 then puts the cargo at 7.
    if (carriedObject) carriedObjOffset = (_target->position() - carriedObject->localPosition()).xy();
    if (wayPointHolder) {
        wayPoints.clear();
        wayPoints.push_back(_target->position());
        for (const auto& child : wayPointHolder->children())
            wayPoints.push_back(child->localPosition() + wayPointHolder->localPosition());
        float length = 0;
        for (size_t i = 1; i < wayPoints.size(); ++i) length += Vec3::Distance(wayPoints[i - 1], wayPoints[i]);
        init = true;
        // Legs of 4 and 5 units at speed 3 give 9 / 3 = 3 seconds. A speed of zero or less gives
        // 0, which DoWake refuses.
        time = speed > 0 ? length / speed : 0;
    }
    canMove = false;
    StartCoroutine(DoWake());
    StartCoroutine(StopMove());
}

engine::Routine TouchMove::DoWake() {
    // Checked now, then once a frame: during play the time scale is 1 and the path starts at once.
    while (engine::Time::timeScale() != 1) co_await engine::Wait::NextFrame();
    engine::Log::Info("WAKE");
    if (!init || wayPoints.size() < 2 || !(time > 0) || !_target) {
        engine::Log::Warning("TouchMove: '", node().Path(), "' has no path to follow (", wayPoints.size(),
                             " points, speed ", speed, "); it stays where it is");
        co_return;
    }
    // Active can also be called through the method table; on a second call the old tween would
    // otherwise go on moving the same runner.
    engine::Tween::Kill(t);
    t = engine::Tween::MovePath(*_target,
                                {.points = wayPoints, .type = pathType, .closed = true, .lookAhead = true,
                                 .lookAheadAmount = 0.001f, .resolution = 10},
                                {.duration = time, .ease = engine::Ease::Linear, .loops = 999999});
}

engine::Routine TouchMove::StopMove() {
    // With speed 3 and con 4 this waits 3 × 4 × 0.5 = 6 seconds.
    co_await engine::Wait::Seconds(speed * con * 0.5f);
    canMove = false;
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void TouchMove::FixedUpdate() {
    if (!canMove || !rb || !_target) return;
    Vec2 p = _target->position().xy();
    rb->MovePosition(p);
    rb->SetVelocity({});
    // Placed where the body is going this step, so the offset holds once it is there.
    if (carriedObject) carriedObject->SetLocalPosition(Vec3(p - carriedObjOffset, carriedObject->localPosition().z));
}

void TouchMove::Stop() { SetEnabled(false); }

void TouchMove::OnDisable() { engine::Tween::Kill(t); }

void TouchMove::OnDestroy() {
    // The runner sits at the scene's root, outside the level clone: without this each
    // attempt would leave one behind.
    if (_target) scene().Destroy(_target.Get());
}

}  // namespace kegloop
