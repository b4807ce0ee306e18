/*
 * Turns modes into names and names back into modes, with one list of names serving both
 * directions.
 */
#include "game/levels/GameMode.h"

#include <cctype>

namespace kegloop {

const char* GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Normal: return "Normal";
        case GameMode::Challenge: return "Challenge";
        case GameMode::Time: return "Time";
        case GameMode::Limit: return "Limit";
    }
    // A value outside the enum is named "Normal" rather than giving null.
    return "Normal";
}

std::optional<GameMode> ParseGameMode(std::string_view name) {
    for (int m = 0; m < 4; ++m) {
        std::string_view known = GameModeName(GameMode(m));
        if (known.size() != name.size()) continue;
        bool same = true;
        // Equal sizes keep known[i] in range, and the unsigned char cast keeps tolower defined for
        // negative chars; "tIME" gives Time.
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(known[i]));
        if (same) return GameMode(m);
    }
    return std::nullopt;
}

}  // namespace kegloop
