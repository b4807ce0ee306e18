// An explosive crate. A body entering its blast circle arms it: the arming animation plays
// and its end calls Active, which blows the crate up. The blow sets off the crates it
// touches a tenth of a second later (without their own arming), takes the crate's solid
// shape away and plays the blast particles, which push whatever they hit.
//
// Arming counts only bodies that are not part of the crate itself (its own ground or a
// neighbouring crate standing still never arm it), and a crate blows once however many
// neighbours or balls set it off.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Animator;
class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class ParticleSystem;
class PointEffector2D;
}  // namespace engine

namespace kegloop {

class TNT : public engine::Component {
    ENGINE_COMPONENT(TNT)
public:
    static constexpr int kMaxTouching = 10;
    static constexpr float kChainDelay = 0.1f;   ///< seconds before a touching crate blows

    bool isExploded = false;      ///< armed (or on its way to blowing)
    float radius = 2;             ///< given to the blast circle at start
    float maxForce = 20;          ///< what each blast particle pushes into a body it hits
    float durable = 5;            ///< carries no behaviour
    engine::Ref<engine::BoxCollider2D> bc;            ///< the solid crate
    engine::Ref<engine::CircleCollider2D> collider;   ///< the blast circle (a trigger)
    engine::Ref<engine::PointEffector2D> pointEffector;
    engine::Ref<engine::ParticleSystem> ps;           ///< the blast particles, colliding
    engine::Ref<engine::Node> tntSPrite;              ///< child 0: the crate's picture
    engine::Ref<engine::Node> handGrip;               ///< child 1: the handle's picture
    engine::Ref<engine::Animator> anim;               ///< bool "Active"; its clip calls Active

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    /// Called by the arming animation when it ends.
    void Active();
    void Blow();
    /// Blow after `time` seconds of game time.
    void DelayBlow(float time);
    /// Takes the solid shape away.
    void Deactive();
    bool HasBlown() const { return blown_; }

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool IsOwn(const engine::Node& n) const;
    bool blown_ = false;
};

}  // namespace kegloop
