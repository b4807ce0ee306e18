// What the synthesizer promises every sound: oscillators without aliasing, no DC, a fade
// at each edge wherever the sound is cut, no clipped sample, and the loudness a recipe
// asks for; and the meter and limiter those promises are measured and kept with.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/Limiter.h"
#include "engine/audio/SoundMeter.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

using namespace engine;
using nlohmann::json;

namespace {

std::vector<float> Floats(const AudioClip& c) {
    std::vector<float> v;
    for (int16_t s : c.samples()) v.push_back(float(s) / 32768.0f);
    return v;
}

std::vector<float> Sine(float hz, float amplitude, float seconds, float phase = 0, float rate = 44100) {
    std::vector<float> v(size_t(seconds * rate));
    for (size_t i = 0; i < v.size(); ++i) v[i] = amplitude * std::sin(2 * kPi * hz * float(i) / rate + phase);
    return v;
}

}  // namespace

TEST(SoundMeterTest, ReadsKnownLoudnessAndPeaksOfPlainSines) {
    // A 1 kHz sine at full scale is -3.01 LUFS in one channel; 20 dB down is -23.
    auto tone = Sine(1000, 0.1f, 3);
    SoundStats st = SoundMeter::Measure(tone, 1, 44100);
    EXPECT_NEAR(st.integrated, -23.0f, 0.1f);
    EXPECT_NEAR(st.momentaryMax, -23.0f, 0.1f);
    EXPECT_NEAR(st.samplePeak, 0.1f, 1e-3f);
    EXPECT_NEAR(st.dc, 0, 1e-4);
    EXPECT_FALSE(st.fadeOut) << "a tone cut mid-wave has no fade";

    // A quarter of the sample rate at 45°: samples at ±0.707, the wave between them at 1.
    auto between = Sine(11025, 1, 0.5f, kPi / 4);
    SoundStats tp = SoundMeter::Measure(between, 1, 44100);
    EXPECT_NEAR(tp.samplePeak, 0.707f, 0.01f);
    EXPECT_NEAR(tp.truePeak, 1.0f, 0.03f);

    // A phone speaker: a 60 Hz thump has almost nothing above 250 Hz, a 1 kHz knock all.
    EXPECT_LT(SoundMeter::Measure(Sine(60, 0.5f, 0.5f), 1, 44100).highShareDb, -20);
    EXPECT_GT(SoundMeter::Measure(Sine(1000, 0.5f, 0.5f), 1, 44100).highShareDb, -0.5f);
}

TEST(SoundSynthMasteringTest, OscillatorsHoldOnlyTheirHarmonics) {
    // A naive saw at 1.76 kHz folds partials back at about -20 dB.
    std::vector<float> naive(22050);
    for (size_t i = 0; i < naive.size(); ++i) {
        double p = std::fmod(1760.0 * double(i) / 44100, 1.0);
        naive[i] = float(2 * p - 1);
    }
    EXPECT_GT(SoundMeter::NonHarmonicDb(naive, 44100, 1760), -40);
    for (const char* wave : {"saw", "square", "triangle"}) {
        for (float hz : {110.0f, 1760.0f, 3520.0f}) {
            json r = {{"layers", {{{"wave", wave}, {"freq", hz}, {"duty", 0.3}, {"duration", 0.5}}}}};
            auto v = Floats(*SoundSynth::Render(r, "tone", "test"));
            std::vector<float> middle(v.begin() + 2000, v.end() - 2000);
            EXPECT_LT(SoundMeter::NonHarmonicDb(middle, 44100, hz), -40) << wave << " at " << hz;
        }
    }
}

TEST(SoundSynthMasteringTest, EverySoundStartsAndEndsOnSilenceWithoutDc) {
    struct Case {
        const char* why;
        const char* recipe;
    } cases[] = {
        {"a quarter-duty square, DC -0.5 when naive", R"({"layers": [{"wave": "square", "duty": 0.25, "freq": 330, "duration": 0.4}]})"},
        {"cut by the duration field mid-note", R"({"duration": 0.1, "layers": [{"wave": "saw", "freq": 200, "duration": 0.5}]})"},
        {"layers with no attack or release", R"({"layers": [{"wave": "noise", "duration": 0.1, "attack": 0, "release": 0}]})"},
        {"a low thump that ends high", R"({"layers": [{"wave": "sine", "freq": 60, "duration": 0.2, "release": 0, "attack": 0}]})"},
    };
    for (const Case& c : cases) {
        SoundStats st = SoundMeter::Measure(Floats(*SoundSynth::Render(json::parse(c.recipe), "s", "test")), 1, 44100);
        EXPECT_LE(std::fabs(st.dc), 0.001) << c.why;
        EXPECT_LE(std::abs(st.firstLsb), 16) << c.why;
        EXPECT_LE(std::abs(st.lastLsb), 16) << c.why;
        EXPECT_TRUE(st.fadeIn && st.fadeOut) << c.why;
    }
}

TEST(SoundSynthMasteringTest, AMixOverFullScaleIsLoggedAndKeptClean) {
    Log::Capture log;
    auto c = SoundSynth::Render(json::parse(R"({"volume": 2, "layers": [
        {"wave": "sine", "freq": 200, "duration": 0.3}, {"wave": "sine", "freq": 300, "duration": 0.3}]})"),
                                "hot", "hot.json");
    SoundStats st = SoundMeter::Measure(Floats(*c), 1, 44100);
    EXPECT_EQ(st.clipped, 0);
    EXPECT_LE(st.samplePeak, 0.891f);
    EXPECT_TRUE(log.Contains("hot.json")) << "the over-full mix is reported, not silently clamped";
    EXPECT_TRUE(log.Contains("dBFS"));
}

TEST(SoundSynthMasteringTest, ARecipeGetsTheLoudnessItAsksForUnderTheCeiling) {
    for (float target : {-24.0f, -18.0f, -14.0f}) {
        json r = json::parse(R"({"layers": [{"wave": "noise", "duration": 0.12, "lowpass": 3000, "release": 0.08},
                                            {"wave": "sine", "freq": 500, "duration": 0.15, "release": 0.1}]})");
        r["loudness"] = target;
        SoundStats st = SoundMeter::Measure(Floats(*SoundSynth::Render(r, "l", "test")), 1, 44100);
        EXPECT_NEAR(st.momentaryMax, target, 0.5f);
        EXPECT_LE(st.samplePeak, 0.891f) << target;
    }
}

TEST(LimiterTest, NothingPassesTheCeilingAndQuietSoundPassesUntouched) {
    // Three loud tones summed, as overlapping effects on the master bus: peaks near 2.4.
    auto a = Sine(220, 0.8f, 1), b = Sine(331, 0.8f, 1), c = Sine(997, 0.8f, 1);
    std::vector<float> loud(a.size());
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = a[i] + b[i] + c[i];
    Limiter::Apply(loud, {.channels = 1, .ceiling = 0.891f});
    float peak = 0;
    for (float x : loud) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, 0.891f);
    EXPECT_GT(peak, 0.85f) << "limited, not just turned down";

    auto quiet = Sine(440, 0.5f, 0.5f), out = quiet;
    Limiter::Apply(out, {.channels = 1});
    EXPECT_EQ(out, quiet);

    // Streaming: a step from quiet to loud; the gain glides down over the look-ahead.
    Limiter stream({.channels = 1, .ceiling = 0.5f, .lookaheadSeconds = 0.002f});
    float last = 1, biggestStep = 0, top = 0;
    for (int i = 0; i < 4000; ++i) {
        float x = i < 2000 ? 0.25f : 1.0f;
        stream.Process(&x, 1);
        top = std::max(top, x);
        biggestStep = std::max(biggestStep, std::fabs(stream.gain() - last));
        last = stream.gain();
    }
    EXPECT_LE(top, 0.5f);
    EXPECT_NEAR(last, 0.5f, 1e-4f);
    EXPECT_LT(biggestStep, 0.01f);
}
