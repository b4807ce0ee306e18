#include "engine/audio/BandLimited.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr int kSize = 4096;       // samples per table period
constexpr int kMaxHarmonics = 1024;

// The saw tables hold the falling saw 1 - 2·phase. Tables for a ladder of harmonic counts: each step holds about 9% more harmonics, so a
// note keeps all but the top ~8% of the band it could have.
struct Tables {
    std::vector<int> counts;                  // harmonics held by each table, rising
    std::vector<std::vector<float>> saw, tri;  // kSize + 1 samples (the last repeats the first)

    Tables() {
        for (int h = 1; h <= kMaxHarmonics; h = std::max(h + 1, int(std::lround(h * 1.09)))) counts.push_back(h);
        std::vector<double> s(kSize), t(kSize);
        // Harmonic k at sample i is the angle 2pi·(k·i mod kSize)/kSize: one period of sine
        // and cosine serves all, instead of millions of calls to sin and cos at start.
        std::vector<double> sinAt(kSize), cosAt(kSize);
        for (int j = 0; j < kSize; ++j) {
            sinAt[size_t(j)] = std::sin(2 * 3.14159265358979323846 * j / kSize);
            cosAt[size_t(j)] = std::cos(2 * 3.14159265358979323846 * j / kSize);
        }
        static_assert((kSize & (kSize - 1)) == 0, "the angle wraps with a mask");
        int done = 0;
        for (int count : counts) {
            // Add the harmonics this table holds beyond the previous one.
            for (int k = done + 1; k <= count; ++k) {
                double sawGain = 2 / (3.14159265358979323846 * k);
                double triGain = 8 / (3.14159265358979323846 * 3.14159265358979323846 * k * k);
                for (size_t i = 0, j = 0; i < size_t(kSize); ++i, j = (j + size_t(k)) & size_t(kSize - 1)) {
                    s[i] += sawGain * sinAt[j];
                    if (k % 2) t[i] -= triGain * cosAt[j];
                }
            }
            done = count;
            saw.emplace_back(s.begin(), s.end());
            saw.back().push_back(saw.back()[0]);
            tri.emplace_back(t.begin(), t.end());
            tri.back().push_back(tri.back()[0]);
        }
    }

    size_t For(float hertz, float rate) const {
        float top = std::min(BandLimited::kTopHertz, 0.45f * rate);
        int want = hertz > 0 ? int(top / hertz) : kMaxHarmonics;
        auto it = std::upper_bound(counts.begin(), counts.end(), want);
        return it == counts.begin() ? 0 : size_t(it - counts.begin()) - 1;
    }
};

const Tables& tables() {
    // Never destroyed: a sound made on a worker thread may still read it while the
    // process exits.
    static const Tables& t = *new Tables;
    return t;
}

float Read(const std::vector<float>& table, double phase) {
    phase -= std::floor(phase);
    double x = phase * kSize;
    int i = int(x);
    if (i >= kSize) i = kSize - 1;
    float f = float(x - i);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * f;
}

const std::vector<float>& sines() {
    static const std::vector<float> t = [] {
        std::vector<float> v(kSize + 1);
        for (int i = 0; i <= kSize; ++i) v[size_t(i)] = float(std::sin(2 * 3.14159265358979323846 * i / kSize));
        return v;
    }();
    return t;
}

}  // namespace

float BandLimited::Sine(double phase) { return Read(sines(), phase); }

float BandLimited::Saw(double phase, float hertz, float sampleRate) {
    const Tables& t = tables();
    return -Read(t.saw[t.For(hertz, sampleRate)], phase);
}

float BandLimited::Square(double phase, float duty, float hertz, float sampleRate) {
    const Tables& t = tables();
    const auto& saw = t.saw[t.For(hertz, sampleRate)];
    return Read(saw, phase) - Read(saw, phase + 1 - duty);
}

float BandLimited::Triangle(double phase, float hertz, float sampleRate) {
    const Tables& t = tables();
    return Read(t.tri[t.For(hertz, sampleRate)], phase);
}

}  // namespace engine
