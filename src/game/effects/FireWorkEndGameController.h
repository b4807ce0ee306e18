// One end-of-chapter firework; its own animation calls these at its key frames.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class ParticleSystem;
}

namespace kegloop {

class FireWorkEndGameController : public engine::Component {
    ENGINE_COMPONENT(FireWorkEndGameController)
public:
    engine::Ref<engine::ParticleSystem> par;
    bool isSound = false;   ///< this firework makes the sounds

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    void FlySound();
    void Active();
    void Yay();
    void HideObject();
};

}  // namespace kegloop
