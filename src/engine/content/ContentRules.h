// What a game adds to content loading: level builders (compact forms that expand into
// nodes), checks of its level templates, and the mode folders under content/levels/. The
// engine knows none of the game's own; the game fills the global set at start-up and every
// loader made afterwards takes a copy.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/content/JsonFile.h"

namespace engine {

class BuildContext;
class Node;

/// Expands the builder node `in` (at `pointer`) into an ordinary node in `out`; returns
/// false (after reporting) when the node cannot be built. Keys of `out` may carry "$at":
/// a pointer of the source file that problems inside them are reported at.
using LevelBuilder = std::function<bool(BuildContext& ctx, const Json& in, const std::string& pointer, Json& out)>;
/// Extra checks of a level template once it is built (the game checks its own rules).
using LevelCheck = std::function<void(const Node& root, const std::string& file, ContentProblems& out)>;

struct ContentRules {
    std::vector<std::pair<std::string, LevelBuilder>> builders;
    std::vector<std::pair<std::string, LevelCheck>> levelChecks;  // run in this order
    // Run by check-content only: how a level is laid out, not whether it can be played,
    // so the game's start does not pay for them.
    std::vector<std::pair<std::string, LevelCheck>> authoringChecks;
    std::vector<std::string> levelModes;                          // folder names, in the game's mode order
    std::vector<int> levelCounts;  // levels each mode plays, by mode index; files past it are reported

    /// The levels `mode` plays; 0 (no limit) when the game gave no count.
    int LevelCount(std::string_view mode) const;

    /// Adds or replaces (same name) a builder.
    void AddBuilder(std::string name, LevelBuilder builder);
    /// Adds or replaces (same name) a level check; a new one runs after the others.
    void AddLevelCheck(std::string name, LevelCheck check);
    /// The same for a check that check-content alone runs (after the level checks).
    void AddAuthoringCheck(std::string name, LevelCheck check);

    /// The set start-up fills and loaders copy by default.
    static ContentRules& Global();
};

/// The index of `mode` in `modes`, or -1.
int LevelModeIndex(const std::vector<std::string>& modes, std::string_view mode);
/// The entry of `counts` for `mode` (parallel to `modes`); 0 when there is none.
int LevelCount(const std::vector<std::string>& modes, const std::vector<int>& counts, std::string_view mode);
/// Mode folders as a list for messages: "\"normal\", \"time\" or \"limit\"" (`quoted`).
std::string LevelModeList(const std::vector<std::string>& modes, bool quoted);

}  // namespace engine
