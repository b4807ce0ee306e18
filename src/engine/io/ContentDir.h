// Where the game's content/ folder is, so that an installed or moved game finds it. In
// order: --content-dir, then $KEGLOOP_CONTENT_DIR, then beside the executable:
// ../share/kegloop (an install: PREFIX/bin/kegloop with PREFIX/share/kegloop), then a
// build tree's own link to the source tree's content (the build makes `content` beside
// the binary, and also knows the way from the binary's folder to the source tree).
// A folder counts when it holds scenes/main.json.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ContentDirSearch {
    std::string dir;                  ///< the folder found; empty when none
    std::vector<std::string> looked;  ///< every place tried, in order, with why it was tried
    /// One line naming where it looked (for the error).
    std::string Where() const;
};

/// Finds the content folder. `flag` is --content-dir (empty: not given); `exeDir` the
/// executable's folder. A folder given by the flag or the variable is the only one tried.
ContentDirSearch FindContentDir(const std::string& flag, const std::string& exeDir);
/// The running executable's folder (empty when it cannot be told).
std::string ExecutableDir();
/// True when `dir` holds scenes/main.json.
bool IsContentDir(const std::string& dir);

}  // namespace engine
