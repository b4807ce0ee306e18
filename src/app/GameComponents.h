// Every game component type, by name, for the content loader. Start-up calls this once,
// after the engine's own types are registered.
#pragma once

#include "engine/core/Registry.h"

namespace kegloop {

/// Names the layers the game's content uses ("Rope" 8, "BackGround" 9).
void NameGameLayers();
/// Registers every game component type and names the game's layers.
void RegisterGameComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());
/// What start-up registers in the global registry: the engine's types, then the game's.
/// Once; later calls do nothing.
void RegisterEveryComponent();

}  // namespace kegloop
