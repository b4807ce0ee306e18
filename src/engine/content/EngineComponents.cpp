#include "engine/content/EngineComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace engine
