// A pad that shoots up along its up axis when a body rests on it, then eases back with a
// small dip and is ready again. Its trigger sits over the pad at rest; what stays in it is
// launched again as soon as the pad has settled.
//
// Only dynamic bodies other than the pad's own are launched, and never a dead ball: the
// pad's own body or a ball already lost would have it relaunch for ever.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Animator;
class RigidBody2D;
}  // namespace engine

namespace kegloop {

class SpringPad : public engine::Component {
    ENGINE_COMPONENT(SpringPad)
public:
    static constexpr float kShoot = 0.739f;   ///< how far the pad shoots up, units
    static constexpr float kDip = 0.2f;       ///< how far it dips below rest on the way back

    std::vector<engine::AudioClipRef> bounceSFXs;
    engine::Ref<engine::Animator> ani;        ///< has the trigger "Launch"
    float force = 1;                          ///< units the pad moves per physics step shooting up
    engine::Ref<engine::RigidBody2D> padRB;   ///< the pad's kinematic body
    engine::Ref<engine::Node> spring;         ///< the coil (SpringCompress drives it)
    bool canLaunch = true;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    /// Launches now: the animation, the push, a sound and an effect at `rb` (or the pad).
    void Launch(engine::RigidBody2D* rb);
    void ResetLaunch();
    /// True for a body the pad throws: dynamic, not the pad's own, not a dead ball.
    bool CanThrow(const engine::RigidBody2D* rb) const;

    void Start() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

private:
    engine::Routine DoPush();
};

}  // namespace kegloop
