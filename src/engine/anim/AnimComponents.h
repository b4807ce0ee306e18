// Registers the animation components with the content loader's registry.
#pragma once

namespace engine {

void RegisterAnimComponents();

}  // namespace engine
