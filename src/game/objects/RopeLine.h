// Marks a decorative line of a rope in the scene; it has no behaviour.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class RopeLine : public engine::Component {
    ENGINE_COMPONENT(RopeLine)
};

}  // namespace kegloop
