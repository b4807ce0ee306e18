// Start-up of the game proper: the save, analytics, the main scene, and the first level.
#pragma once

#include <optional>
#include <string>

#include "game/types/LevelData.h"

namespace engine {
class Scene;
}

namespace kegloop {

struct GameStartOptions {
    std::string dataDir;     // --data-dir (empty: $KEGLOOP_DATA_DIR, then the per-user folder)
    std::string contentDir;  // empty: the default content folder
    std::string level;       // "MODE:N" (empty: level 1 of Normal until the home screen exists)
    bool headless = false;   // stand-in ads answer at once
    bool memoryPrefs = false;  // keep the save in memory (verify)
};

/// "normal:3" -> Normal level 3; none (with `why` set) for anything else.
std::optional<LevelData> ParseLevelArg(const std::string& text, std::string& why);

/// Opens the save and analytics and loads content/scenes/main.json; false (logged) when the
/// main scene cannot be loaded.
bool LoadGame(engine::Scene& scene, const GameStartOptions& options);

/// LoadGame, then starts the level asked for. False
/// (logged) when the main scene cannot be loaded; a level that cannot start is logged and
/// the game stays on its screen.
bool StartGame(engine::Scene& scene, const GameStartOptions& options);

/// The level of the catalog for `data` (the catalog's own object, with its `next`).
const LevelData& CatalogLevel(const LevelData& data);

}  // namespace kegloop
