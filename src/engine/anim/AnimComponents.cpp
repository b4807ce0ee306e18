#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"

namespace engine {

void RegisterAnimComponents() { ComponentRegistry::Global().Add<Animator>(); }

}  // namespace engine
