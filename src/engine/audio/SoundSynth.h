// Sounds made from small JSON recipes at start, so the game ships no recorded audio.
// A recipe is a list of layers mixed together; each layer is a waveform with a pitch
// sweep, an envelope and an optional note sequence. The format is described in
// content/sound/README.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;
    /// Highest sample a sound reaches after mastering (-1 dBFS less a little for rounding).
    static constexpr float kCeiling = 0.88f;
    /// Seconds of fade at the start and at the end of every sound.
    static constexpr float kFadeIn = 0.003f, kFadeOut = 0.005f;
    /// Renders a recipe into a mono clip called `name`. Bad fields are logged (with
    /// `source` and the JSON pointer) and replaced by their defaults; never null.
    static std::shared_ptr<AudioClip> Render(const nlohmann::json& recipe, const std::string& name,
                                             const std::string& source);
    /// Reads and renders a recipe file; null after a logged error when it cannot be read.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path, const std::string& name);
    /// Frequency in hertz of a note name ("A4" = 440, "C#5", "Eb3"), or 0 when it is not one.
    static float NoteFrequency(const std::string& note);
};

}  // namespace engine
