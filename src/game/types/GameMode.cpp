/*
 * Converts between mode values, folder names and mode names, and looks up level counts; unknown
 * input gets a fallback value instead of an error.
 */
#include "game/types/GameMode.h"

#include <cctype>

namespace kegloop {

int GetTotalLevel(GameMode mode) {
    // A negative mode becomes a huge unsigned number here, so the single comparison below rejects
    // values off either end.
    size_t m = size_t(mode);
    return m < totalLevelList.size() ? totalLevelList[m] : 0;
}

int LevelModeIndex(std::string_view folder) {
    for (size_t i = 0; i < std::size(kLevelModes); ++i)
        if (kLevelModes[i] == folder) return int(i);
    return -1;
}

const char* GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Normal: return "Normal";
        case GameMode::Challenge: return "Challenge";
        case GameMode::Time: return "Time";
        case GameMode::Limit: return "Limit";
    }
    return "Normal";
}

std::optional<GameMode> ParseGameMode(std::string_view name) {
    for (int m = 0; m < 4; ++m) {
        std::string_view known = GameModeName(GameMode(m));
        // Equal lengths keep known[i] in range in the loop below and stop a mere prefix such as
        // "Norm" from matching.
        if (known.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(known[i]));
        if (same) return GameMode(m);
    }
    return std::nullopt;
}

}  // namespace kegloop
