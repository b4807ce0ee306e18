// Turns its object in step with a hinge: each frame by `cos` times the joint's speed, in
// degrees, not scaled by the frame time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class HingeJoint2D;
}

namespace kegloop {

class RotateHook : public engine::Component {
    ENGINE_COMPONENT(RotateHook)
public:
    engine::Ref<engine::HingeJoint2D> hingeJoint2D;
    float cos = 0;
    float rotateSpeed = 0;   ///< the last turn, degrees

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

}  // namespace kegloop
