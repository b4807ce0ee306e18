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
    std::string level;       // "MODE:N": started from the home screen as its play button would (empty: home)
    bool headless = false;   // stand-in ads answer at once
    bool memoryPrefs = false;  // keep the save in memory (verify)
    bool testMode = false;     // --test-mode: the developer test switch on
};

/// "normal:3" -> Normal level 3; none (with `why` set) for anything else.
std::optional<LevelData> ParseLevelArg(const std::string& text, std::string& why);

/// Opens the save and analytics and loads content/scenes/main.json; false (logged) when the
/// main scene cannot be loaded.
bool LoadGame(engine::Scene& scene, const GameStartOptions& options);

/// LoadGame, then the home screen, then (with `level`) that level as the home screen's play
/// button would start it. False (logged) when the main scene cannot be loaded; a level that
/// cannot start is logged and the game stays on the home screen.
bool StartGame(engine::Scene& scene, const GameStartOptions& options);

/// The level of the catalog for `data` (the catalog's own object, with its `next`).
const LevelData& CatalogLevel(const LevelData& data);

}  // namespace kegloop
