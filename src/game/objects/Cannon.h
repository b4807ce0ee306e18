// A cannon: it catches a body that enters its mouth, turns its barrel `shootAngle`
// degrees (2 a frame, positive counter-clockwise), fires the body along the barrel and
// turns back (4 a frame) to rest at rotation zero. For the first half second of the turn
// the body is left to settle in the barrel; after that it is held at the muzzle. A bomb
// fired from it explodes at the muzzle instead of flying.
//
// A body destroyed or switched off while the cannon holds it is let go: the cannon still
// turns, fires empty and turns back, ready for the next one.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Collider2D;
class ParticleSystem;
class RigidBody2D;
}  // namespace engine

namespace kegloop {

class Cannon : public engine::Component {
    ENGINE_COMPONENT(Cannon)
public:
    static constexpr float kCharge = 0.2f;      ///< seconds from the catch to the turn
    static constexpr float kHold = 0.5f;        ///< seconds the body settles before it is held
    static constexpr float kTurnStep = 2;       ///< degrees a frame turning to aim
    static constexpr float kReturnStep = 4;     ///< degrees a frame turning back
    static constexpr float kGearEvery = 0.5f;   ///< seconds between gear sounds
    static constexpr float kLoaded = 0.25f;     ///< seconds from loading to firing
    static constexpr float kAfterShot = 0.7f;   ///< seconds before it turns back
    static constexpr float kMuzzle = 1 / 1.5f;  ///< muzzle distance along the barrel

    float shootAngle = 0;       ///< degrees to turn before firing; + is counter-clockwise
    float force = 10;           ///< launch impulse
    engine::Ref<engine::Animator> ani;        ///< triggers "Ready" and "Shoot"
    engine::Ref<engine::ParticleSystem> ps;   ///< muzzle smoke
    std::vector<engine::AudioClipRef> explodeSFXs;
    engine::AudioClipRef chargeSFX;
    engine::AudioClipRef gearSFX;
    bool canShoot = true;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    void Shoot(engine::RigidBody2D* rb);
    void ResetShoot();
    /// Where a loaded body sits: the cannon's position plus its up axis ÷ 1.5.
    engine::Vec2 Muzzle() const;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine DoShoot(engine::Ref<engine::RigidBody2D> rb);
    void Turn(float degrees);
};

}  // namespace kegloop
