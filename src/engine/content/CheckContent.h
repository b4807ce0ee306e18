// `kegloop check-content [PATH...]`: validates every content file (or the files and
// folders named), prints one line per problem and "check-content: N files, M problems".
#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Registry.h"

namespace engine {

/// Returns the exit code: 0 when no problem was found, 1 otherwise. Call it after the
/// game has registered its components and named its layers; engine components are added
/// here. Paths may be file system paths or paths under the content folder; `rules` hold
/// the game's builders, mode folders and its own checks of level templates.
int CheckContent(const std::vector<std::string>& paths, ComponentRegistry& registry = ComponentRegistry::Global(),
                 const std::string& contentDir = "", const ContentRules& rules = ContentRules::Global());

}  // namespace engine
