// Oscillators without aliasing. A naive saw or square jumps within one sample, which
// folds every harmonic above half the sample rate back into the audible band as
// partials that are not in tune (the -24 dB whine on high coins and cuts). These read
// tables that hold only the harmonics below kTopHertz for the frequency played, so what
// comes out is the wave's own series and nothing else.
//
// One set of tables serves every shape: a square of any duty is the difference of two
// saws, which also leaves it without a DC offset whatever its duty.
#pragma once

namespace engine {

class BandLimited {
public:
    /// Harmonics stop below this (a margin under half of 44.1 kHz).
    static constexpr float kTopHertz = 19000;

    /// sin(2π·phase) from a table (error under -120 dB), for speed.
    static float Sine(double phase);
    /// Rising saw, 2·phase - 1 over a period; `phase` in [0, 1).
    static float Saw(double phase, float hertz, float sampleRate);
    /// High for the first `duty` of the period, low for the rest; no DC (the levels are
    /// 2·(1 - duty) and -2·duty).
    static float Square(double phase, float duty, float hertz, float sampleRate);
    /// -1 at phase 0, +1 at phase 0.5.
    static float Triangle(double phase, float hertz, float sampleRate);
};

}  // namespace engine
