// A look-ahead peak limiter: whatever goes in, nothing comes out above the ceiling, and
// what stays under it passes untouched. Used on the mixer's master bus (overlapping
// effects never clip), to master synthesized sounds and by the music tool.
//
// How: each frame asks for the gain that would bring it to the ceiling. The gain applied
// to a frame is the minimum of those asks over the next `lookahead` frames, smoothed by a
// moving average of the same length; every value averaged is at most the frame's own
// ask, so the frame never passes the ceiling, and the gain glides down over the look-ahead
// instead of stepping (no click). It comes back up over `release`. The output is late by
// `lookahead - 1` frames.
//
// Process allocates nothing: the buffers are made by the constructor (audio thread safe).
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct LimiterDef {
    int channels = 2;
    float sampleRate = 44100;
    float ceiling = 0.891f;       // linear (0.891 = -1 dBFS)
    float lookaheadSeconds = 0.003f;
    float releaseSeconds = 0.12f;
};

class Limiter {
public:
    explicit Limiter(const LimiterDef& def = {});
    /// Limits `frames` interleaved frames in place (the output is the input of
    /// `Latency()` frames earlier).
    void Process(float* samples, size_t frames);
    /// Frames between a sample going in and coming out.
    size_t Latency() const { return size_t(window_ - 1); }
    /// Gain applied to the last frame that came out (1 = untouched).
    float gain() const { return lastGain_; }
    /// Limits a whole buffer with no delay (the latency is taken out).
    static void Apply(std::vector<float>& interleaved, const LimiterDef& def);

private:
    LimiterDef def_;
    int window_;
    std::vector<float> delay_;      // window_ frames
    std::vector<float> smooth_;     // window_ values of the released minimum, for the average
    // The asks that can still become the window's minimum, oldest first (a ring).
    std::vector<long long> queueFrame_;
    std::vector<float> queueAsk_;
    size_t queueHead_ = 0, queueSize_ = 0;
    size_t pos_ = 0;
    long long frame_ = 0;
    double smoothSum_;
    float released_ = 1, lastGain_ = 1, releaseStep_;
};

}  // namespace engine
