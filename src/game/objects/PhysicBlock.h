// A block that answers a hard hit with an impact sound, a camera shake and an impact
// effect. The hit is judged by the block's own mass: E = 0.5 × mass × |relative velocity|²
// must be above 800.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class RigidBody2D;
}

namespace kegloop {

class PhysicBlock : public engine::Component {
    ENGINE_COMPONENT(PhysicBlock)
public:
    static constexpr float kLoudImpact = 800.0f;   ///< compared strictly

    engine::Ref<engine::RigidBody2D> rb;
    std::vector<engine::AudioClipRef> impactSFXs;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace kegloop
