// A mover that waits until a ball first touches it, then follows a closed, smooth path
// through its waypoints for `speed` × `con` × 0.5 seconds and freezes where it is. An
// empty object (`_target`, owned by the mover) runs the path; the body is moved onto it
// once per physics step. An object may be carried along at a fixed offset.
//
// `speed` is units per second along the path.
#pragma once

#include <vector>

#include "engine/anim/Path.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class RigidBody2D;
}

namespace kegloop {

enum class direct { up = 0, down = 1, left = 2, right = 3 };

class TouchMove : public engine::Component {
    ENGINE_COMPONENT(TouchMove)
public:
    engine::Ref<engine::RigidBody2D> rb;
    engine::Ref<engine::Node> wayPointHolder;     ///< children mark the path; may be absent
    std::vector<engine::Vec3> wayPoints;
    engine::Ref<engine::Node> _target;            ///< made on activation, destroyed with the mover
    float speed = 3;                              ///< units per second along the path
    engine::PathType pathType = engine::PathType::CatmullRom;
    engine::TweenId t;
    float time = 0;                               ///< seconds per lap: path length / speed
    bool init = false;
    bool canMove = false;
    engine::Ref<engine::Node> carriedObject;      ///< may be absent
    engine::Vec2 carriedObjOffset;
    float con = 0;                                ///< it stops after speed × con × 0.5 seconds
    bool isTouchBall = false;
    // Kept for scenes that set them; nothing reads them.
    engine::Ref<engine::Node> target;
    bool canRotate = false;
    engine::Vec3 lastPos;
    engine::Vec3 rotation;
    int count = 0;
    direct directTo = direct::up;
    engine::Vec3 prev, current, next;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Builds the path and starts the routines that run it and stop it.
    void Active();
    /// Switches the component off (which ends the path).
    void Stop();
    void Check() {}

private:
    engine::Routine DoWake();
    engine::Routine StopMove();
};

}  // namespace kegloop
