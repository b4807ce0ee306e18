// `check-sounds`: renders every sound under content/sound through the engine (recipes
// through the synthesizer, WAV and OGG files decoded, music included), measures each
// (SoundMeter) and checks it against the rules in content/config/sound_rules.json:
// peaks, DC, edges, aliasing, length, loudness by group, what a phone speaker can play,
// and for music the integrated loudness, true peak, the loop's seam and the file size.
// Prints one line per sound, then "check-sounds: N sounds, M problems".
#pragma once

#include <cstdio>
#include <string>

namespace engine {

struct SoundCheckOptions {
    std::string contentDir;   ///< empty: the clip cache's content root
    std::string rulesFile = "config/sound_rules.json";  ///< under the content folder
    std::string writeWavDir;  ///< when set, every sound is also written there as 16-bit WAV
    std::FILE* out = stdout;  ///< where the report goes
};

/// Runs the check; the number of problems found (0 = clean), or -1 when the rules
/// cannot be read.
int CheckSounds(const SoundCheckOptions& options);
/// The command line form: `[--write-wav DIR] [--content-dir DIR]`; the process exit code.
int CheckSoundsMain(int argc, char** argv);

}  // namespace engine
