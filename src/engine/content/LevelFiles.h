// Level templates live one per file under content/levels/<mode>/<nnn>.json, found in
// number order; the game names its mode folders (ContentRules::levelModes). A level file may carry a "solution": the input that wins it, replayed
// headless by `kegloop verify`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Math.h"

namespace engine {

struct LevelFile {
    std::string mode;  // folder name: "normal"
    int number = 0;    // from the file name, from 1
    std::string path;  // under content/: "levels/normal/001.json"
};

/// The level files of one mode, in number order. Misnamed and duplicate files, and files
/// numbered past the mode's `count` levels (0: no limit), are reported in `problems` and
/// left out.
std::vector<LevelFile> FindLevelFiles(const std::string& contentDir, std::string_view mode,
                                      ContentProblems* problems = nullptr, int count = 0);
/// The problem of level `number` of `mode`, which plays `count` levels, or "" when it is
/// played (count 0: no limit).
std::string PastLastLevel(std::string_view mode, int number, int count);

/// Frame-indexed input that wins a level, in world coordinates. Frames count from the
/// frame the attempt is set up (frame 0), in frames of 1/60 s.
struct LevelSolution {
    struct Swipe {
        int frame = 0;   // the press
        Vec2 from, to;   // press and release points, world units
        int frames = 6;  // frames from press to release
    };
    struct Tap {
        int frame = 0;
        Vec2 at;  // world units
    };
    std::vector<Swipe> swipes;
    std::vector<Tap> taps;
    int frames = 600;  // how long to run before judging
};

/// Reads a "solution" object; problems go to `out` with pointers under `pointer`.
bool ParseSolution(const Json& j, const std::string& file, const std::string& pointer, LevelSolution& solution,
                   ContentProblems& out);

}  // namespace engine
