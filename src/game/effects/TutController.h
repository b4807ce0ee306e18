// A finger sliding sideways between x = 1 - offset and x = offset - 1 (its local x, a
// fixed step a frame), and a circle that may turn with it.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class TutController : public engine::Component {
    ENGINE_COMPONENT(TutController)
public:
    engine::Ref<engine::Node> circle;
    engine::Ref<engine::Node> finger;
    int angle = 0;          ///< degrees turned a frame
    float offset = 0;
    float speed = 0;        ///< world units a frame
    bool moveLeft = false;  ///< current direction
    bool rot = false;       ///< turn the circle

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    /// Circle back to no rotation, finger shown.
    void ResetTut();
    void Update() override;
};

}  // namespace kegloop
