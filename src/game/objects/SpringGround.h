// A marker under a spring pad.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kegloop {

/// Notes the first box that lands on it, in the log; nothing else.
class SpringGround : public engine::Component {
    ENGINE_COMPONENT(SpringGround)
public:
    bool isActive = false;

    void Fields(engine::FieldVisitor& v) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace kegloop
