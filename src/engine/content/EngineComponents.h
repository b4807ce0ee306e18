// Every engine component type, by name, for the content loader. Game code adds its own
// types to the same registry at start-up.
#pragma once

#include "engine/core/Registry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
