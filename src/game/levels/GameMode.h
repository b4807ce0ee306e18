// The four game modes; the value is an index into every per-mode table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kegloop {

enum class GameMode : int32_t { Normal = 0, Challenge = 1, Time = 2, Limit = 3 };

/// "Normal", "Challenge", "Time" or "Limit" (used in stored keys and log lines).
const char* GameModeName(GameMode mode);
/// The mode named `name`, case-insensitive ("normal", "Challenge"); none when unknown.
std::optional<GameMode> ParseGameMode(std::string_view name);

}  // namespace kegloop
