// Registers the render components with the content loader's registry.
#pragma once

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
