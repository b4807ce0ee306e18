// A hinge that grabs the first block that enters its trigger, for good; a stick is held
// only until a block or another stick comes along.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class HingeJoint2D;
}

namespace kegloop {

class Hook : public engine::Component {
    ENGINE_COMPONENT(Hook)
public:
    std::vector<engine::Ref<engine::HingeJoint2D>> hingeJoint2D;
    bool check = false;   ///< holds a block and is done

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace kegloop
