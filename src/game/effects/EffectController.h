// The fixed effects of the scene, beside the pool: the explosive crate's blast, the water
// splash, the end-of-chapter fireworks and the small ball's sparkle.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class ParticleSystem;
}

namespace kegloop {

class ExplodeFX;
class Explosion;

class EffectController : public engine::Component {
    ENGINE_COMPONENT(EffectController)
public:
    static EffectController* Instance;
    std::vector<engine::Ref<engine::Node>> fireWorks;   ///< each with a particle system
    engine::Ref<engine::ParticleSystem> waterSplash;
    engine::Ref<ExplodeFX> TNTEffect;
    engine::Ref<Explosion> explosion;
    engine::Ref<engine::ParticleSystem> miniBall;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void ExplosionEffect(engine::Vec3 pos);
    /// Splashes at the x of `t` and the y of `pos`, at the splash's own depth.
    void WaterSplash(const engine::Node& t, const engine::Node& pos);
    void ClearFireWorkEndChapter();
    void FireWorkEndGame();
    void StartFireWork();
    /// Hides the first six end-of-chapter fireworks and clears their particles.
    void HideFireWork();
    void BallMini(engine::Vec3 pos);
};

}  // namespace kegloop
