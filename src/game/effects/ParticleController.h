// The result screens' sparkles: one where each star lands, one for a collected coin.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class ParticleSystem;
}

namespace kegloop {

class ParticleController : public engine::Component {
    ENGINE_COMPONENT(ParticleController)
public:
    static ParticleController* Instance;
    engine::Ref<engine::ParticleSystem> coinParticle;
    engine::Ref<engine::ParticleSystem> starParticle;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Sparkles at the star's node.
    void ActiveStarParticle(const engine::Node& star);
    void ActiveCoinParticle();
};

}  // namespace kegloop
