// `kegloop verify [MODE[:N]...]`: plays levels headless, each once with its solution (when it
// has one) and once without input, prints the outcome of every attempt and ends with
// "verify: N passed, M failed". A level passes when its solution wins it, it does not win
// by itself, and no attempt is left with a ball out of the player's reach and no outcome.
// The levels are played in order in one scene, then each again alone in a scene of its own:
// a level whose attempts end otherwise alone fails (a result must not hang on history).
#pragma once

#include <string>
#include <vector>

namespace kegloop {

struct VerifyOptions {
    std::string contentDir;  // empty: the default content folder
    int idleFrames = 600;    // how long the attempt without input runs (1/60 s frames)
    int width = 540, height = 960;   // the screen played on, pixels (the view follows its shape)
};

/// Returns the exit code: 0 when every level passed, 1 when one failed, 2 for bad arguments
/// or a main scene that does not load.
int RunVerify(const std::vector<std::string>& args, const VerifyOptions& options = {});

}  // namespace kegloop
