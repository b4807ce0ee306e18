// Every game component type, by name, for the content loader. Start-up calls this once,
// after the engine's own types are registered.
#pragma once

#include "engine/core/Registry.h"

namespace kegloop {

/// Names the layers the game's content uses ("Rope" 8, "BackGround" 9).
void NameGameLayers();
/// Registers every game component type, names the game's layers and hands the content
/// loader the game's builders, level checks and mode folders (RegisterGameContent).
void RegisterGameComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());
/// Hands the folders below the app what they call upward (remote settings' readers, the
/// app controller's flow); once each, however often it is called.
void RegisterUpwardCalls();
/// What start-up registers in the global registry: the engine's types, then the game's.
/// Once; later calls do nothing.
void RegisterEveryComponent();

}  // namespace kegloop
