// Camera shake. For now it records the last shake asked for.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class CameraShake : public engine::Component {
    ENGINE_COMPONENT(CameraShake)
public:
    static CameraShake* Instance;
    float lastPower = 0;
    float lastTime = 0;

    void Awake() override;
    void OnDestroy() override;
    /// Shakes with `power` (world units) for `time` seconds.
    void Shake(float power, float time);
};

}  // namespace kegloop
