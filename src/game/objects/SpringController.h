// A spring that answers any hit with the spring sound and the "Active" animation of its
// parent (the launcher it belongs to).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Animator;
}

namespace kegloop {

class SpringController : public engine::Component {
    ENGINE_COMPONENT(SpringController)
public:
    engine::Ref<engine::Animator> ani;   ///< the parent's animator, found at start

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace kegloop
