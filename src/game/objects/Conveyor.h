// Marks a conveyor in a level; it has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class Conveyor : public engine::Component {
    ENGINE_COMPONENT(Conveyor)
};

}  // namespace kegloop
