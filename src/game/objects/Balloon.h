// A floating body that holds up a rope; a swipe across it pops it and releases the rope.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class RigidBody2D;
}

namespace kegloop {

class Rope;

class Balloon : public engine::Component {
    ENGINE_COMPONENT(Balloon)
public:
    engine::Ref<Rope> rope;
    engine::Ref<engine::RigidBody2D> rb;
    engine::AudioClipRef clip;   ///< the pop

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    /// Pops: hides the balloon and releases its whole rope.
    void Explode();

    void Start() override;
};

}  // namespace kegloop
