// Circles round `targetPos` about the world z axis at `speed` degrees per second, turning
// with it as a wheel's spoke does.
#pragma once

#include "engine/core/Fields.h"
#include "game/objects/FrameMover.h"

namespace kegloop {

class RotateAroundObj : public FrameMover {
    ENGINE_COMPONENT(RotateAroundObj)
public:
    engine::Ref<engine::Node> trans;
    engine::Ref<engine::Node> targetPos;   ///< the centre
    float speed = 30;                      ///< degrees per second, counter-clockwise

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

protected:
    void Advance(float dt) override;
};

}  // namespace kegloop
