// Registers the UI components with the content loader's registry.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
