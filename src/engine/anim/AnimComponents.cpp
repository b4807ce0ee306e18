/*
 * Adds the Animator component type to the given component registry.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& r) { r.Add<Animator>(); }

}  // namespace engine
