// A wind field along the fan's right axis. Its box (the point effector's area) is fitted
// every frame to reach the first solid obstacle, at most `maxDistance`; it never shrinks
// below kMinReach, so an obstacle right at the fan gives a short gust, not an empty area.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class PointEffector2D;
class BoxCollider2D;
}  // namespace engine

namespace kegloop {

class Fan : public engine::Component {
    ENGINE_COMPONENT(Fan)
public:
    static constexpr float kMinReach = 0.1f;   ///< shortest wind area, units

    engine::Ref<engine::Node> _transform;
    engine::Ref<engine::PointEffector2D> effector;
    float force = 0;                           ///< the effector's magnitude
    int mask = -1;                             ///< layers that block the wind (triggers never do)
    engine::Ref<engine::BoxCollider2D> bc;     ///< the wind area
    engine::Vec3 dir;                          ///< the wind direction, set at start
    float distance = 6;                        ///< reach before the first frame
    float maxDistance = 8;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    /// The reach the wind has now.
    float reach() const { return reach_; }

private:
    void FitArea(float d);
    float reach_ = -1;
};

}  // namespace kegloop
