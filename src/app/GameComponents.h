// Every game component type, by name, for the content loader. Start-up calls this once,
// after the engine's own types are registered.
#pragma once

#include "engine/core/Registry.h"

namespace kegloop {

void RegisterGameComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace kegloop
