// Spins about `angleVector` at `speed` degrees per second; `rotateTrans` (a spin marker)
// shows only while the spin is on.
#pragma once

#include "engine/core/Fields.h"
#include "game/objects/FrameMover.h"

namespace kegloop {

class RotateMySelf : public FrameMover {
    ENGINE_COMPONENT(RotateMySelf)
public:
    engine::Ref<engine::Node> trans;
    float speed = 120;                       ///< degrees per second; 0 stands still
    engine::Vec3 angleVector{0, 0, 1};
    engine::Vec3 rotateAngleTmp;
    engine::Ref<engine::Node> rotateTrans;   ///< may be absent

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

protected:
    void Advance(float dt) override;
};

}  // namespace kegloop
