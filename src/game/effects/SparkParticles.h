// The sparks of an explosion: streaks turned along their flight. A frame after they start,
// each live particle is turned to its velocity's direction.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/ParticleSystem.h"

namespace kegloop {

class SparkParticles : public engine::Component {
    ENGINE_COMPONENT(SparkParticles)
public:
    static constexpr int kBuffer = 25;
    /// The node to face (the main camera's when unset). Our camera looks straight down the
    /// z axis and never turns, so facing it leaves a 2D node as it is.
    engine::Ref<engine::Node> BillboardTarget;
    engine::Ref<engine::ParticleSystem> ps;  ///< on the own node when unset

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Play();

private:
    engine::Routine AlignNextFrame();
    std::array<engine::Particle, kBuffer> buffer_;
};

}  // namespace kegloop
