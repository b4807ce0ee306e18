// Registers the UI components with the content loader's registry.
#pragma once

namespace engine {

void RegisterUiComponents();

}  // namespace engine
