// Spikes with a strike animation: what touches them meets the hazard rule, and the
// animator's trigger "Active" fires on every hit.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Animator;
}  // namespace engine

namespace kegloop {

class SpikeTrap : public engine::Component {
    ENGINE_COMPONENT(SpikeTrap)
public:
    engine::AudioClipRef impactSFX;
    engine::Ref<engine::Animator> ani;   ///< has the trigger "Active"; may be absent

    void Fields(engine::FieldVisitor& v) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace kegloop
