// Where the save lives: `--data-dir DIR`, else $KEGLOOP_DATA_DIR, else SDL's per-user
// preference folder. The folder is made (owner-only) when it does not exist yet.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The data directory to use, without a trailing slash; empty (logged) when none can be
/// made, in which case the caller keeps its state in memory only.
std::string ResolveDataDir(std::string_view commandLineDir);

/// Makes `dir` and its missing parents, new folders readable by the owner only.
bool MakeDirectories(const std::string& dir);

}  // namespace engine
