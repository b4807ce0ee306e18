/*
 * Turns interleaved float samples into level, loudness and spectrum figures, keeping nothing
 * between calls but one constant interpolation table. Measure walks each channel for peaks, DC,
 * edges and the loop's seam, then runs the whole sound through TruePeak, WeightedPower and a 250
 * Hz high-pass. Both loudness figures follow one path: the K filters give a power per frame,
 * Blocks averages it over 400 ms windows, and Lufs turns a mean into decibels. MomentaryMax takes
 * that path alone, for callers that need just the one figure. NonHarmonicDb stands apart and works
 * on a spectrum from Fft.
 */
#include "engine/audio/SoundMeter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace engine {

namespace {

constexpr double kPiD = 3.14159265358979323846;

// Second-order section in transposed direct form II, with a0 already divided out. z1 and z2 carry
// the signal's past, so each channel and each stage needs its own instance; sharing one would leak
// one channel into the next.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages of BS.1770 at any sample rate (the published 48 kHz
// coefficients come out of these analog prototypes).
Biquad Shelf(double rate) {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    // The tangent pre-warps the corner for the bilinear transform. The gain is 1 at DC and rises
    // to vh, about 1.585 (+4 dB), at the top of the band.
    const double k = std::tan(kPiD * f0 / rate), vh = std::pow(10.0, gain / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    Biquad b;
    b.b0 = (vh + vb * k / q + k * k) / a0;
    b.b1 = 2 * (k * k - vh) / a0;
    b.b2 = (vh - vb * k / q + k * k) / a0;
    b.a1 = 2 * (k * k - 1) / a0;
    b.a2 = (1 - k / q + k * k) / a0;
    return b;
}
Biquad KHighPass(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPiD * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    Biquad b;
    // A double zero at DC. This numerator is not divided by a0, unlike the shelf's, which matches
    // the form of the published coefficients.
    b.b0 = 1, b.b1 = -2, b.b2 = 1;
    b.a1 = 2 * (k * k - 1) / a0;
    b.a2 = (1 - k / q + k * k) / a0;
    return b;
}
// A Butterworth high-pass section (RBJ cookbook).
Biquad HighPass(double rate, double f0, double q) {
    const double w = 2 * kPiD * f0 / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    Biquad b;
    b.b0 = (1 + c) / 2 / a0;
    b.b1 = -(1 + c) / a0;
    b.b2 = (1 + c) / 2 / a0;
    b.a1 = -2 * c / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
}

// A weighted mean square of 0.01 gives -20.691. Zero power returns -200, so the logarithm stays
// finite and silence falls below every gate used here.
double Lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200; }

// K-weighted squares summed over the channels, frame by frame.
std::vector<double> WeightedPower(const float* s, size_t frames, int channels, double rate) {
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        // Fresh filters for each channel, so no state carries over. Powers are added, not
        // averaged: the same signal in two channels reads 3 dB above one.
        Biquad a = Shelf(rate), b = KHighPass(rate);
        for (size_t i = 0; i < frames; ++i) {
            double y = b.Run(a.Run(double(s[i * size_t(channels) + size_t(c)])));
            power[i] += y * y;
        }
    }
    return power;
}

// Mean power of each `window`-frame block starting every `hop` frames, over the sound
// with `pad` frames of silence on either side.
std::vector<double> Blocks(const std::vector<double>& power, size_t window, size_t hop, size_t pad) {
    // Running totals make each block one subtraction, however long the window is.
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
    auto sum = [&](long long a, long long b) {  // frames [a, b) of the sound, clipped to it
        a = std::clamp<long long>(a, 0, (long long)power.size());
        b = std::clamp<long long>(b, 0, (long long)power.size());
        return b > a ? prefix[size_t(b)] - prefix[size_t(a)] : 0.0;
    };
    std::vector<double> out;
    // Signed arithmetic, because the first block starts at -pad. Frames outside the sound add
    // nothing to the sum but still count in the divisor, which is what makes the padding act as
    // silence.
    for (long long start = -(long long)pad; start + (long long)window <= (long long)(power.size() + pad);
         start += (long long)hop)
        out.push_back(sum(start, start + (long long)window) / double(window));
    // An unpadded sound shorter than the window still yields one block, so callers can take a
    // maximum. It is divided by the full window: 100 ms of steady tone in a 400 ms window reads 6
    // dB lower.
    if (out.empty()) out.push_back(sum(0, (long long)power.size()) / double(window));
    return out;
}

// Windowed-sinc interpolation at a quarter, a half and three quarters between samples.
float TruePeak(const float* s, size_t frames, int channels) {
    constexpr int kTaps = 8;  // either side
    constexpr int kLen = 2 * kTaps;
    // Built once, on first use: three rows of 16 taps, one row per fractional position.
    static const auto kernel = [] {
        std::array<float, 3 * kLen> k{};
        for (int phase = 1; phase < 4; ++phase)
            for (int j = 0; j < kLen; ++j) {
                // Tap 7 is the current sample and tap 8 the next. At the halfway phase they sit at
                // -0.5 and +0.5, so they weigh the same.
                double t = double(j - kTaps + 1) - phase / 4.0;  // offset of tap j from the point
                double sinc = t == 0 ? 1 : std::sin(kPiD * t) / (kPiD * t);
                double u = t / (kTaps + 1);
                double window = 0.42 + 0.5 * std::cos(kPiD * u) + 0.08 * std::cos(2 * kPiD * u);  // Blackman
                k[size_t((phase - 1) * kLen + j)] = float(sinc * window);
            }
        return k;
    }();
    float peak = 0;
    const size_t ch = size_t(channels);
    // One channel at a time, padded with silence so every point has its neighbours.
    std::vector<float> x(frames + 2 * kLen, 0.0f);
    for (size_t c = 0; c < ch; ++c) {
        // Only the middle is overwritten for each channel; the 16 zeros on both sides stay. The
        // taps reach 7 samples back and 8 ahead, well inside that padding.
        for (size_t i = 0; i < frames; ++i) x[i + kLen] = s[i * ch + c];
        const float* data = x.data();
        const float* k = kernel.data();
        for (size_t i = 0; i < frames; ++i) {
            const float* w = data + i + kLen - kTaps + 1;  // the first tap's sample
            peak = std::max(peak, std::fabs(data[i + kLen]));
            for (int phase = 0; phase < 3; ++phase) {
                const float* kp = k + phase * kLen;
                float y = 0;
                for (int j = 0; j < kLen; ++j) y += kp[j] * w[j];
                peak = std::max(peak, std::fabs(y));
            }
        }
    }
    return peak;
}

// In-place radix-2 transform without scaling. The size must be a power of two, or the bit reversal
// and the halving steps do not cover the array.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Bit-reversal order: j counts with its bits mirrored, so for n = 8, i = 1 pairs with j = 4
    // and i = 3 with j = 6. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w(std::cos(-2 * kPiD / double(len)), std::sin(-2 * kPiD / double(len)));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn(1, 0);
            for (size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

}  // namespace

// The threshold 1e-6 is itself -120 dB, so the floor joins the curve without a step.
float SoundMeter::Db(float linear) { return linear > 1e-6f ? 20 * std::log10(linear) : -120.0f; }

float SoundMeter::MomentaryMax(const float* samples, size_t frames, int channels, float sampleRate) {
    // At 48 kHz this is a 19200-frame window moved by 480 frames. Padding by a whole window lets a
    // short hit fall entirely inside some block.
    const size_t window = size_t(0.4 * sampleRate), hop = std::max<size_t>(1, size_t(0.01 * sampleRate));
    auto blocks = Blocks(WeightedPower(samples, frames, channels, sampleRate), window, hop, window);
    return float(Lufs(*std::max_element(blocks.begin(), blocks.end())));
}

SoundStats SoundMeter::Measure(const float* s, size_t frames, int channels, float rate) {
    SoundStats st;
    channels = std::max(1, channels);
    const size_t ch = size_t(channels);
    st.seconds = double(frames) / rate;
    // Leaves before any division by the frame count; the loudness fields keep their minus
    // infinity.
    if (frames == 0) return st;
    const float rail = 32767.0f / 32768.0f;
    const size_t ramp = std::max<size_t>(1, size_t(0.002 * rate));
    const float lsb = 1.0f / 32768.0f;
    double worstDc = 0;
    for (size_t c = 0; c < ch; ++c) {
        double sum = 0;
        for (size_t i = 0; i < frames; ++i) {
            float x = s[i * ch + c];
            sum += x;
            st.samplePeak = std::max(st.samplePeak, std::fabs(x));
            if (std::fabs(x) >= rail) ++st.clipped;
        }
        double dc = sum / double(frames);
        // Compared by magnitude but stored with its sign.
        if (std::fabs(dc) > std::fabs(worstDc)) worstDc = dc;
        auto lsbOf = [&](float x) { return int(std::lround(x * 32768.0f)); };
        int first = lsbOf(s[c]), last = lsbOf(s[(frames - 1) * ch + c]);
        if (std::abs(first) > std::abs(st.firstLsb)) st.firstLsb = first;
        if (std::abs(last) > std::abs(st.lastLsb)) st.lastLsb = last;
        for (size_t i = 0; i < std::min(ramp, frames); ++i) {
            // At 48 kHz the ramp is 96 frames: frame 0 may reach 16 steps of 16-bit, frame 48
            // about half of full scale. The same bound is read backwards from the end for the
            // fade-out.
            float bound = float(i) / float(ramp) + 16 * lsb;
            if (std::fabs(s[i * ch + c]) > bound) st.fadeIn = false;
            if (std::fabs(s[(frames - 1 - i) * ch + c]) > bound) st.fadeOut = false;
        }
        // The loop's seam against the steps on either side of it (10 ms each).
        int jump = std::abs(lsbOf(s[c]) - lsbOf(s[(frames - 1) * ch + c]));
        size_t near = std::min(frames - 1, std::max<size_t>(1, size_t(0.01 * rate)));
        double steps = 0;
        for (size_t i = 1; i <= near; ++i) {
            double a = s[i * ch + c] - s[(i - 1) * ch + c];
            double b = s[(frames - i) * ch + c] - s[(frames - 1 - i) * ch + c];
            steps += a * a + b * b;
        }
        // Root mean square of the steps at both edges, in 16-bit units. The floor of 1 keeps
        // near-silent edges from inflating the ratio: a jump of 400 against typical steps of 50
        // gives 8.
        double typical = std::max(std::sqrt(steps / double(2 * near)) * 32768.0, 1.0);
        st.loopJumpLsb = std::max(st.loopJumpLsb, jump);
        st.loopJumpRatio = std::max(st.loopJumpRatio, float(jump / typical));
    }
    st.dc = worstDc;
    st.truePeak = TruePeak(s, frames, channels);

    auto power = WeightedPower(s, frames, channels, rate);
    const size_t window = size_t(0.4 * rate);
    {
        auto blocks = Blocks(power, window, std::max<size_t>(1, size_t(0.01 * rate)), window);
        st.momentaryMax = float(Lufs(*std::max_element(blocks.begin(), blocks.end())));
    }
    {
        // Integrated: 400 ms blocks overlapping by 75%, gated at -70 LUFS and then 10 LU
        // under the mean of what passed.
        auto blocks = Blocks(power, window, window / 4, 0);
        auto gatedMean = [&](double gate) {
            double sum = 0;
            int n = 0;
            for (double b : blocks)
                if (Lufs(b) > gate) sum += b, ++n;
            return n ? sum / n : 0.0;
        };
        // A first mean of -20 LUFS puts the second gate at -30, so a passage at -35 no longer
        // pulls the figure down. If the relative gate falls under -70, the absolute one still
        // holds.
        double relative = Lufs(gatedMean(-70)) - 10;
        st.integrated = float(Lufs(gatedMean(std::max(-70.0, relative))));
    }
    {
        double all = 0, high = 0;
        for (size_t c = 0; c < ch; ++c) {
            // Two sections with these Q values in series make one fourth-order Butterworth
            // high-pass, 24 dB per octave.
            Biquad a = HighPass(rate, 250, 0.5411961), b = HighPass(rate, 250, 1.3065630);
            for (size_t i = 0; i < frames; ++i) {
                double x = s[i * ch + c];
                double y = b.Run(a.Run(x));
                all += x * x;
                high += y * y;
            }
        }
        // Half the energy above the corner gives -3 dB. The small floor keeps the logarithm
        // finite, and pure silence returns 0.
        st.highShareDb = all > 0 ? float(10 * std::log10(std::max(high, 1e-30) / all)) : 0.0f;
    }
    return st;
}

float SoundMeter::NonHarmonicDb(const std::vector<float>& mono, float rate, float fundamental) {
    const size_t n = 16384;
    std::vector<std::complex<double>> a(n);
    // Shorter input is zero-padded and longer input is cut. The window spans all 16384 points, so
    // a tone that ends earlier stops abruptly and smears energy off its harmonics; at 48 kHz it
    // should last at least 0.35 s.
    for (size_t i = 0; i < n && i < mono.size(); ++i) {
        double u = 2 * kPiD * double(i) / double(n - 1);
        double w = 0.35875 - 0.48829 * std::cos(u) + 0.14128 * std::cos(2 * u) - 0.01168 * std::cos(3 * u);
        a[i] = mono[i] * w;
    }
    Fft(a);
    const double binHz = rate / double(n);
    const double half = 6;  // bins either side of a harmonic (the window's main lobe is ±4)
    double on = 0, off = 0;
    // Starts past the window's lobe around DC, so an offset counts neither as tone nor as
    // aliasing.
    for (size_t k = size_t(half) + 1; k < n / 2; ++k) {
        double hz = double(k) * binHz;
        // At least the first harmonic, so low bins are not matched to 0 Hz. At 48 kHz the
        // tolerance is about 17.6 Hz: with a 440 Hz tone, 1310 Hz counts towards 1320, while 1200
        // Hz is off the series.
        double nearest = std::max(1.0, std::round(hz / fundamental)) * fundamental;
        double p = std::norm(a[k]);
        if (std::fabs(hz - nearest) <= half * binHz) on += p;
        else off += p;
    }
    if (on <= 0) return 0;
    return off > 0 ? float(10 * std::log10(off / on)) : -120.0f;
}

}  // namespace engine
