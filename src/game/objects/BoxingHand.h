// A boxing glove that winds back and punches out when a ball enters its reach, with a
// light that flashes on its cuff. The glove is a kinematic body: it stops the ball, jumps
// back, and the punch's contact throws the ball along the glove's up axis. It is ready
// again when its punch animation calls ResetLaunch.
//
// A glove whose animation never calls ResetLaunch (a clip without the event, or no
// animator) would stay spent for good: it gets ready on its own kReadyFallback seconds
// after the punch, with a warning that names the missing event.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace engine {
class Animator;
class MeshRenderer;
class RigidBody2D;
}  // namespace engine

namespace kegloop {

class BoxingHand : public engine::Component {
    ENGINE_COMPONENT(BoxingHand)
public:
    static constexpr float kWindBack = 0.87f;   ///< from the hand object, along up
    static constexpr float kPunch = 1.03f;      ///< beyond the wind-back point
    static constexpr float kRest = 0.93f;       ///< where the glove stays, beyond the wind-back point
    static constexpr float kReadyFallback = 2.0f;

    std::vector<engine::AudioClipRef> bounceSFXs;
    engine::Ref<engine::Animator> ani;            ///< has the trigger "Launch"; its clip calls ResetLaunch
    float force = 1;                              ///< units the glove moves per physics step punching
    engine::Ref<engine::RigidBody2D> handRB;      ///< the glove's kinematic body
    engine::Material disableMaterial, enableMaterial;   ///< the light off and on
    engine::Ref<engine::MeshRenderer> renderer;   ///< the light's renderer (material 0); at most 3 materials
    bool canLaunch = true;
    engine::Ref<engine::RigidBody2D> currentRB;   ///< the ball being punched, only during Launch

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    /// Punches the ball in currentRB.
    void Launch();
    void ResetLaunch();

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine DoPush();
    engine::Routine ReadyAnyway(int punch);
    std::shared_ptr<engine::Material> off_, on_;
    int punches_ = 0;
    bool warned_ = false;
};

}  // namespace kegloop
