// A portal whose partner sits straight above it: a ball let out of the partner falls
// back into the portal, round and round for ever (each lap faster until the speed cap),
// and the attempt never ends. check-content reports such a pair by name.
#pragma once

#include <string>

#include "engine/content/ContentRules.h"

namespace engine {
class Node;
}

namespace kegloop {

/// Mouths closer than this sideways count as one above the other (a ball's diameter
/// less a little: a ball let out there still touches the lower mouth).
inline constexpr float kPortalLoopReach = 0.95f;

void CheckPortalLoops(const engine::Node& root, const std::string& file, engine::ContentProblems& out);

}  // namespace kegloop
