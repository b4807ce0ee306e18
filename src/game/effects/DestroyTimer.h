// Destroys its node once two seconds of real time have passed since its first frame.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class DestroyTimer : public engine::Component {
    ENGINE_COMPONENT(DestroyTimer)
public:
    static constexpr double kLifetimeMs = 2000;
    double startTime = 0;   ///< real seconds at the first frame

    void Start() override;
    void Update() override;
};

}  // namespace kegloop
