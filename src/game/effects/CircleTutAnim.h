// Turns its node a fixed number of degrees every frame (a hint's circle).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kegloop {

class CircleTutAnim : public engine::Component {
    ENGINE_COMPONENT(CircleTutAnim)
public:
    int angle = 0;  ///< degrees a frame

    void Fields(engine::FieldVisitor& v) override {
        Component::Fields(v);
        v("angle", angle);
    }
    void Update() override;
};

}  // namespace kegloop
