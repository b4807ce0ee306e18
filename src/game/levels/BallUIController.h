// One icon of a row of ball icons. Its animator's "Active" plays the icon's entrance, whose
// clip ends with ActiveNextBall, so the icons come in one after another.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class BallUIController : public engine::Component {
    ENGINE_COMPONENT(BallUIController)
public:
    engine::Ref<engine::Node> nextBall;  // the next icon, or none

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    /// Starts this icon's entrance.
    void Activate();
    /// Starts the next icon's entrance (an animation event at the end of this one's).
    void ActiveNextBall();
};

}  // namespace kegloop
