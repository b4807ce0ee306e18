// Measures a sound the way a mastering engineer would: sample and true peak, DC,
// loudness after EBU R128 / ITU-R BS.1770 (K-weighted, momentary 400 ms windows and the
// gated integrated figure), the levels at the edges, how much of the energy a phone's
// speaker can play (above 250 Hz), and how clean a steady tone is (energy off the
// harmonic series: aliasing). Used by `check-sounds`, by recipes that ask for a loudness
// and by the music tool.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace engine {

struct SoundStats {
    double seconds = 0;
    float samplePeak = 0;         ///< linear, worst channel
    float truePeak = 0;           ///< linear, 4× oversampled
    double dc = 0;                ///< mean of the worst channel, in full scale
    int clipped = 0;              ///< samples at the 16-bit rail or past it
    float momentaryMax = -std::numeric_limits<float>::infinity();  ///< LUFS, 400 ms windows
    float integrated = -std::numeric_limits<float>::infinity();    ///< LUFS, gated
    int firstLsb = 0, lastLsb = 0;  ///< first and last sample in 16-bit steps (largest channel)
    bool fadeIn = true, fadeOut = true;  ///< the edges stay under a 2 ms ramp from silence
    float highShareDb = 0;          ///< energy above 250 Hz relative to all of it, dB
    int loopJumpLsb = 0;            ///< the step from the last frame back to the first
    float loopJumpRatio = 0;        ///< that step over the typical step near the edges
};

class SoundMeter {
public:
    /// Measures `frames` interleaved frames.
    static SoundStats Measure(const float* samples, size_t frames, int channels, float sampleRate);
    static SoundStats Measure(const std::vector<float>& interleaved, int channels, float sampleRate) {
        return Measure(interleaved.data(), interleaved.size() / size_t(channels > 0 ? channels : 1), channels,
                       sampleRate);
    }
    /// Highest loudness of any 400 ms window (silence padded around the sound), LUFS.
    static float MomentaryMax(const float* samples, size_t frames, int channels, float sampleRate);
    /// Energy of a steady tone away from the multiples of `fundamental`, relative to the
    /// energy on them, dB (-120 for a clean sine).
    static float NonHarmonicDb(const std::vector<float>& mono, float sampleRate, float fundamental);
    /// 20·log10, with a floor of -120 dB.
    static float Db(float linear);
};

}  // namespace engine
