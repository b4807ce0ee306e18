/*
 * Registers each listed physics type, which the generic lambda recovers from its null pointer
 * argument.
 */
#include "engine/physics/PhysicsComponents.h"

#include <type_traits>

#include "engine/core/Registry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    ForEachPhysicsComponent([&](auto* tag) { registry.Add<std::remove_pointer_t<decltype(tag)>>(); });
}

}  // namespace engine
