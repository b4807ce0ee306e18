/*
 * Turns each frame's peak into a gain ask, takes the minimum over a window, smooths it and applies
 * it to the delayed frame. The queue, the average and the delay line carry over between Process
 * calls, so a stream can be cut into blocks of any size. Apply runs a fresh instance over one
 * whole buffer.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(const LimiterDef& def) : def_(def) {
    def_.channels = std::max(1, def_.channels);
    // 0.003 s at 44100 Hz gives 132 frames; a window of 1 means no delay.
    window_ = std::max(1, int(std::lround(def_.lookaheadSeconds * def_.sampleRate)));
    delay_.assign(size_t(window_) * size_t(def_.channels), 0.0f);
    smooth_.assign(size_t(window_), 1.0f);
    queueFrame_.assign(size_t(window_) + 1, 0);
    queueAsk_.assign(size_t(window_) + 1, 1.0f);
    // Matches the ones in smooth_, so the first gain is 1.
    smoothSum_ = window_;
    // The share of the way back to 1 covered per frame: with 0.12 s at 44100 Hz, about 37% of the
    // gap is left after 5292 frames.
    releaseStep_ = 1 - std::exp(-1 / std::max(1e-4f, def_.releaseSeconds * def_.sampleRate));
}

void Limiter::Process(float* samples, size_t frames) {
    const size_t ch = size_t(def_.channels);
    const size_t w = size_t(window_);
    for (size_t f = 0; f < frames; ++f) {
        float* in = samples + f * ch;
        float peak = 0;
        for (size_t c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(in[c]));
        float ask = peak > def_.ceiling ? def_.ceiling / peak : 1.0f;

        // Running minimum of the last `window_` asks.
        const long long now = frame_++;
        // Asks rise from front to back, so the front is the minimum. After 0.9, 0.5, 0.7 the queue
        // holds 0.5 and 0.7: the 0.9 can't be the minimum again.
        const size_t q = w + 1;  // the ring holds one more: the front leaves after the push
        while (queueSize_ > 0 && queueAsk_[(queueHead_ + queueSize_ - 1) % q] >= ask) --queueSize_;
        queueFrame_[(queueHead_ + queueSize_) % q] = now;
        queueAsk_[(queueHead_ + queueSize_) % q] = ask;
        ++queueSize_;
        if (queueFrame_[queueHead_] <= now - (long long)w) {
            queueHead_ = (queueHead_ + 1) % q;
            --queueSize_;
        }
        const float minimum = queueAsk_[queueHead_];

        // Back up slowly, down at once; then the average that makes the way down a glide.
        released_ = std::min(minimum, released_ + (1 - released_) * releaseStep_);
        smoothSum_ += double(released_) - double(smooth_[pos_]);
        smooth_[pos_] = released_;
        float gain = float(smoothSum_ / double(w));

        // Out goes the frame that came in `window_ - 1` frames ago.
        float* slot = delay_.data() + pos_ * ch;
        // With a window of 1 this is the slot being written, so the input must be stored before
        // the output is read.
        size_t oldest = (pos_ + 1) % w;
        float* out = delay_.data() + oldest * ch;
        for (size_t c = 0; c < ch; ++c) slot[c] = in[c];
        for (size_t c = 0; c < ch; ++c) in[c] = std::clamp(out[c] * gain, -def_.ceiling, def_.ceiling);
        lastGain_ = gain;
        pos_ = oldest;
    }
}

void Limiter::Apply(std::vector<float>& interleaved, const LimiterDef& def) {
    Limiter l(def);
    const size_t ch = size_t(std::max(1, def.channels));
    const size_t latency = l.Latency();
    // The added silence pushes the last real frames out of the delay; cutting as many from the
    // front restores the length.
    interleaved.resize(interleaved.size() + latency * ch, 0.0f);
    l.Process(interleaved.data(), interleaved.size() / ch);
    interleaved.erase(interleaved.begin(), interleaved.begin() + std::ptrdiff_t(latency * ch));
}

}  // namespace engine
