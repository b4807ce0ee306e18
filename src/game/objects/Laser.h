// A beam along the laser's up axis, up to 100 units. The first solid thing on it stops it
// and shields everything behind; a ball it reaches is destroyed. With nothing in the way
// the beam is drawn 10 long. Triggers (portal mouths, water) never stop it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class LineRenderer;
}  // namespace engine

namespace kegloop {

class Laser : public engine::Component {
    ENGINE_COMPONENT(Laser)
public:
    static constexpr float kReach = 100;     ///< how far the beam looks
    static constexpr float kOpenLength = 10; ///< drawn length when nothing is hit

    engine::Ref<engine::Node> _transform;
    engine::Ref<engine::LineRenderer> lr;    ///< drawn in the laser's local space
    int mask = -1;                           ///< layers the beam stops at
    bool isShooting = false;
    engine::Vec3 pos;                        ///< the beam's end; y is its length
    engine::Ref<engine::Node> cube;          ///< kept for the scene; no behaviour

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    /// Switches the beam on (done at start).
    void Shoot();

    void Start() override;
    void Update() override;
};

}  // namespace kegloop
