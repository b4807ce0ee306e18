// The music tool's instruments: each renders one note into a stereo buffer. Built on the
// engine's band-limited oscillators; every note is deterministic (its noise is seeded by
// the note), so a track renders the same every time and loops render seamlessly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace music {

constexpr float kRate = 44100;

enum class Inst { EPiano, Bell, Pluck, Marimba, Bass, SynthBass, Pad, Lead, Kick, Snare, Hat, OpenHat, Shaker, Clap, Rim };

struct Note {
    double beat = 0;    // start, in beats from the track's start
    double length = 1;  // beats
    int midi = 60;
    float velocity = 0.8f;
    Inst inst = Inst::EPiano;
    float pan = 0;      // -1 left .. +1 right
};

/// A stereo buffer of interleaved float frames.
struct Stereo {
    std::vector<float> s;
    size_t frames() const { return s.size() / 2; }
    void Grow(size_t frames) {
        if (s.size() < frames * 2) s.resize(frames * 2, 0.0f);
    }
};

/// Adds `note` starting at `startFrame`, lasting `seconds`, to `out` (`seed` makes its noise).
void RenderNote(const Note& note, size_t startFrame, double seconds, uint32_t seed, Stereo& out);

/// A small stereo room (combs and all-passes, after Schroeder and Moorer).
class Reverb {
public:
    Reverb(float roomSize, float damping);
    /// Adds the room's answer to `send` onto `out`, at `wet`.
    void Process(const Stereo& send, Stereo& out, float wet);

private:
    struct Comb {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buf;
        size_t pos = 0;
    };
    Comb combs_[2][6];
    AllPass allpasses_[2][3];
    float feedback_, damping_;
};

}  // namespace music
