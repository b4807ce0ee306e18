// The effect pool: ready-made effect objects per type, made when the game starts, handed
// out idle and grown by one whenever every instance of a type is busy. It never shrinks.
// Also the win's fireworks.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/effects/EffectType.h"

namespace engine {
class ParticleSystem;
}

namespace kegloop {

class EffectAbstract;

class EffectManager : public engine::Component {
    ENGINE_COMPONENT(EffectManager)
public:
    static constexpr int kTypeCount = 5;
    /// Instances made at start, per type (Explode, Impact, Rope, TNTExplode, Impact2).
    static constexpr std::array<int, kTypeCount> kPreMade{5, 5, 5, 5, 10};

    static EffectManager* Instance;
    std::vector<engine::Ref<engine::Node>> effectPrefabs;   ///< templates by EffectType
    std::vector<engine::Ref<engine::ParticleSystem>> fireworks;
    std::vector<engine::Ref<engine::ParticleSystem>> fireworksTop;
    /// The pool, by EffectType; every instance is a child of this node.
    std::array<std::vector<engine::Ref<EffectAbstract>>, kTypeCount> effectList;
    int fireWorks = 0;  ///< FireWork calls so far

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// An idle effect of `type`, switched off and ready for an Active call; null (logged)
    /// when the type has no usable template.
    EffectAbstract* GetEffect(EffectType type);
    void FireWork();
    void FireWorkTop();
    /// Stops the fireworks (not their child systems) and clears their particles.
    void StopFirework();

private:
    void BuildPool();
    EffectAbstract* MakeInstance(int type);
    bool built_ = false;
    std::array<bool, kTypeCount> warned_{};  // a missing template is logged once
};

}  // namespace kegloop
