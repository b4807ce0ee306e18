// Stretches a spring coil with the pad it holds up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kegloop {

/// Stretches a spring coil with the pad it holds up: the coil's local scale is
/// (0.3, y ÷ distancePos × distanceScale + 0.2, 1) for the pad at local height y.
class SpringCompress : public engine::Component {
    ENGINE_COMPONENT(SpringCompress)
public:
    engine::Ref<engine::Node> spring;   ///< the coil, whose scale is driven
    engine::Ref<engine::Node> ground;   ///< the pad, whose local height drives it
    float distanceScale = 0.7f;
    float distancePos = 1.5f;
    float currentPos = 0, currentScale = 0, percent = 0;

    void Fields(engine::FieldVisitor& v) override;
    void Update() override;
};

}  // namespace kegloop
