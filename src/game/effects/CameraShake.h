// Camera shake: while the timer runs, the camera wanders by random offsets of up to
// `shakePower` a frame; afterwards it eases back to where it rests, halfway each frame.
// It sits on the camera rig and moves the camera node under it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kegloop {

class CameraShake : public engine::Component {
    ENGINE_COMPONENT(CameraShake)
public:
    static CameraShake* Instance;
    engine::Ref<engine::Node> cam;   ///< the main camera's node, found at the first frame
    engine::Vec3 defaultPos;         ///< the camera's local position at the first frame
    float shakeTimer = 0;            ///< seconds of shake left
    float shakePower = 0;            ///< largest offset a frame, world units
    float lastPower = 0;             ///< the last Shake asked for
    float lastTime = 0;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    /// Starts a shake of `power` world units for `time` seconds, replacing a running one.
    void Shake(float power, float time);

private:
    engine::Vec3 InsideUnitSphere();
    uint32_t rng_ = 0x9e3779b9u;
};

/// Shakes the camera rig: `power` world units for `time` seconds (nothing without one).
void ShakeCamera(float power, float time);

}  // namespace kegloop
