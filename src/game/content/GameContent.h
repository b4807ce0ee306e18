// The game's part of content loading: its level builders, the rules of its level
// templates and its mode folders, handed to the engine's loader at start-up.
//   "Rope"    - segments laid along points, hinged to each other and to their ends
//   "PinRack" - rows of pin prefab instances
//   "Ball"    - a round dynamic body tagged "Ball"
#pragma once

#include <string>

#include "engine/content/ContentRules.h"

namespace engine {
class BuildContext;
class Node;
}

namespace kegloop {

/// Adds the builders and the level template check below, the HUD band check (HudBand.h,
/// check-content only),
/// and the mode folders
/// (kLevelModes), to `rules`. Again later: the same set, nothing doubled.
void RegisterGameContent(engine::ContentRules& rules = engine::ContentRules::Global());

bool BuildRope(engine::BuildContext& ctx, const engine::Json& in, const std::string& pointer, engine::Json& out);
bool BuildPinRack(engine::BuildContext& ctx, const engine::Json& in, const std::string& pointer, engine::Json& out);
bool BuildBall(engine::BuildContext& ctx, const engine::Json& in, const std::string& pointer, engine::Json& out);

/// A level template starts with the node "Dynamic" (balls and moving content), holds
/// "Static" (the pins), and these and the root sit at the origin, unturned and unscaled.
void CheckLevelTemplate(const engine::Node& root, const std::string& file, engine::ContentProblems& out);

}  // namespace kegloop
