// Swings between two angles about `angleVector` at `speed` degrees per second, starting at
// `angle1`; it overshoots a limit by at most one step and then turns back.
#pragma once

#include "engine/core/Fields.h"
#include "game/objects/FrameMover.h"

namespace kegloop {

class RotateLimitAngle : public FrameMover {
    ENGINE_COMPONENT(RotateLimitAngle)
public:
    float angle1 = 0, angle2 = 0;            ///< the limits, degrees (swapped at start so angle1 is the smaller)
    float speed = 3;                         ///< degrees per second
    engine::Ref<engine::Node> trans;
    engine::Vec3 angleVector{0, 0, 1};       ///< the axis
    engine::Vec3 angleTmp;                   ///< the Euler angles now
    bool dir = true;                         ///< the angle grows

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    /// The angle along the axis now, degrees.
    float Angle() const { return angle_; }

protected:
    void Advance(float dt) override;

private:
    float angle_ = 0;   // compared with the limits whatever the axis (not only its z)
};

}  // namespace kegloop
