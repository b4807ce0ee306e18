// A coloured scenery piece. Every colour but brown marks a solid piece the balls roll on
// (tag "Ground"), unless it is a round one.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/effects/ObjectColor.h"

namespace engine {
class SpriteRenderer;
}

namespace kegloop {

class ColorObjectController : public engine::Component {
    ENGINE_COMPONENT(ColorObjectController)
public:
    std::vector<engine::Color> listColor;   ///< 6 colours, by ObjectColor
    ObjectColor color = ObjectColor::brown;
    bool isCircle = false;
    engine::Ref<engine::SpriteRenderer> sr;  ///< on the own node when unset

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void ChangeColor(ObjectColor cl);
};

}  // namespace kegloop
