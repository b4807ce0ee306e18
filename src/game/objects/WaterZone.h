// A water surface. Its trigger carries the tag "Underwater" (blocks float or sink in it);
// a body entering with an impact energy above 1 splashes at the surface, with the water
// sound. A gentle entry is silent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class RigidBody2D;
}  // namespace engine

namespace kegloop {

class WaterZone : public engine::Component {
    ENGINE_COMPONENT(WaterZone)
public:
    static constexpr float kSplashEnergy = 1;   ///< strictly above splashes

    engine::Ref<engine::Node> pos;              ///< the surface: where splashes appear

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// True for a body entering hard enough to splash.
    static bool Splashes(const engine::RigidBody2D& body);
};

}  // namespace kegloop
