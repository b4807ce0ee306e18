// Registers the animation components with the content loader's registry.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
