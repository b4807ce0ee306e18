// A spinning blade. It turns `speed` degrees every frame (so faster at higher frame
// rates), as a kinematic rotation of its body; what touches it meets the hazard rule.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class RigidBody2D;
}  // namespace engine

namespace kegloop {

class Saw : public engine::Component {
    ENGINE_COMPONENT(Saw)
public:
    engine::Ref<engine::RigidBody2D> rb;
    float speed = 5;       ///< degrees per frame
    float angle = 0;       ///< degrees
    engine::AudioClipRef sawSFX;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

/// Spikes that need no behaviour of their own (a marker the scene may carry).
class Spike : public engine::Component {
    ENGINE_COMPONENT(Spike)
};

}  // namespace kegloop
