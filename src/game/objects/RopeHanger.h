// A trigger area that catches a passing ball by growing a rope from the hanger to it,
// once per ball.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class RigidBody2D;
}

namespace kegloop {

class RopeHanger : public engine::Component {
    ENGINE_COMPONENT(RopeHanger)
public:
    /// Rope template (with a Rope whose HangLastSegment is set), cloned under the hanger.
    engine::Ref<engine::Node> prefab;
    /// Balls already hung by this hanger.
    std::vector<engine::Ref<engine::RigidBody2D>> list;

    void Fields(engine::FieldVisitor& v) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace kegloop
