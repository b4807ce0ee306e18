// The four game modes; the value is an index into every per-mode table. The values the
// levels read (mode count, level counts, the start-of-level wait) live here, below every
// folder that reads them; `Controller` carries them under the same names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kegloop {

enum class GameMode : int32_t { Normal = 0, Challenge = 1, Time = 2, Limit = 3 };

inline constexpr int TOTAL_MODE = 4;
/// Levels per mode, by mode number.
inline constexpr std::array<int, TOTAL_MODE> totalLevelList = {200, 35, 45, 30};
/// The level count of `mode`; 0 outside the modes.
int GetTotalLevel(GameMode mode);
/// Real seconds a level stands still at its start.
inline constexpr float LEVEL_WAIT_TIME = 0.2f;

/// The level folders under content/levels/, by mode number.
inline constexpr std::string_view kLevelModes[TOTAL_MODE] = {"normal", "challenge", "time", "limit"};
/// The mode number of a level folder name ("normal" is 0), or -1.
int LevelModeIndex(std::string_view folder);

/// "Normal", "Challenge", "Time" or "Limit" (used in stored keys and log lines).
const char* GameModeName(GameMode mode);
/// The mode named `name`, case-insensitive ("normal", "Challenge"); none when unknown.
std::optional<GameMode> ParseGameMode(std::string_view name);

}  // namespace kegloop
