// A bomb: it goes off when a ball hits it hard enough, when a cannon fires it or when
// another bomb's blast reaches it. The blast stops and throws what lies within `radius`
// (balls four times as hard), knocks pins, snaps rope segments and sets off other bombs a
// quarter of a second later, so a row of bombs goes off one after another.
//
// A bomb blows once: a second blast that reaches it while its fuse runs, or a cannon
// firing it after a blast, does nothing more.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Collider2D;
class RigidBody2D;
}  // namespace engine

namespace kegloop {

class Bomb : public engine::Component {
    ENGINE_COMPONENT(Bomb)
public:
    static constexpr int kMaxColliders = 20;
    static constexpr float kChainDelay = 0.25f;     ///< seconds before a bomb in a blast goes off
    static constexpr float kLoudImpact = 300.0f;    ///< the bomb's own energy that sounds a hit
    static constexpr float kBallPush = 4.0f;        ///< a ball is thrown this many times harder

    engine::Ref<engine::RigidBody2D> rb;
    float radius = 2;            ///< blast radius
    float force = 5;             ///< impulse for ordinary bodies and pins
    float maxImpactForce = 5;    ///< a ball hit above this energy sets the bomb off
    std::vector<engine::AudioClipRef> exlodeSFXs;
    std::vector<engine::AudioClipRef> impactSFXs;
    std::array<engine::Collider2D*, kMaxColliders> colliders{};   ///< the blast query's buffer

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    void Explode();
    /// Explode after `delay` seconds of game time.
    void DelayExplode(float delay);
    void Deactive();
    bool HasExploded() const { return exploded_; }

    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    bool exploded_ = false;
};

/// The blast's push direction on a body at `at` from the centre `centre`: straight up for
/// a body sitting on the centre itself.
engine::Vec2 BlastDirection(engine::Vec2 centre, engine::Vec2 at);

}  // namespace kegloop
