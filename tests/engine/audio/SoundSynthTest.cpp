// Synthesized sounds: recipes become clips of the right length and pitch, bad recipes
// log where they are wrong and still give a clip, and every shipped recipe loads cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <fstream>

#include <unistd.h>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "WavFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggEncoder.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

using namespace engine;
using nlohmann::json;

namespace {

// Upward zero crossings per second over [from, to) seconds: the pitch of a plain wave.
float MeasuredFrequency(const AudioClip& c, float from, float to) {
    const auto& s = c.samples();
    // The window end is held to the sample count, so a range reaching past the clip reads nothing
    // outside it.
    size_t a = size_t(from * float(c.sampleRate())), b = std::min(s.size(), size_t(to * float(c.sampleRate())));
    int crossings = 0;
    // A step from below zero to zero or above happens once per cycle of a plain wave. Over 0.4 s a
    // 440 Hz tone gives about 176 of them, and 176 / 0.4 is 440. One crossing lost at an edge
    // shifts the result by 2.5 Hz, so callers need a tolerance that grows as the window shrinks.
    for (size_t i = a + 1; i < b; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
    return float(crossings) / (to - from);
}

float Peak(const AudioClip& c, float from, float to) {
    const auto& s = c.samples();
    size_t a = size_t(from * float(c.sampleRate())), b = std::min(s.size(), size_t(to * float(c.sampleRate())));
    int peak = 0;
    // The largest magnitude counts, whether the sample is above or below zero. It is taken as an
    // int because 32768, the magnitude of the lowest sample, does not fit in 16 bits.
    for (size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(int(s[i])));
    return float(peak) / 32767.0f;
}

}  // namespace

TEST(SoundSynthTest, NoteNamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* note;
        float hz;
    } cases[] = {{"A4", 440}, {"A5", 880}, {"C4", 261.63f}, {"C#5", 554.37f}, {"Eb3", 155.56f}, {"B-1", 15.43f}};
    // A semitone is a factor of 2^(1/12) from A4 at 440: C4 is nine down, 440 * 2^(-9/12) =
    // 261.63. In "B-1" the minus belongs to the octave, which gives 15.43. The tolerance covers
    // the two decimals of the table.
    for (const Case& c : cases) EXPECT_NEAR(SoundSynth::NoteFrequency(c.note), c.hz, 0.02f) << c.note;
    // A name that does not parse gives 0 instead of a nearby pitch: a letter outside A to G, a
    // missing octave, an unknown accidental or a missing letter.
    for (const char* bad : {"", "H4", "A", "A#", "Ax", "4"}) EXPECT_EQ(SoundSynth::NoteFrequency(bad), 0) << bad;
}

TEST(SoundSynthTest, ALayerHasItsLengthPitchAndSweep) {
    auto steady = SoundSynth::Render(json::parse(R"({"layers": [{"wave": "sine", "freq": 440, "duration": 0.5}]})"),
                                     "a", "test");
    EXPECT_NEAR(steady->length(), 0.5f, 1e-3f);
    // The window leaves out 50 ms at both ends, where the edges of the sound could disturb the
    // count.
    EXPECT_NEAR(MeasuredFrequency(*steady, 0.05f, 0.45f), 440, 5);

    auto sweep = SoundSynth::Render(
        json::parse(R"({"layers": [{"wave": "square", "freq": 200, "freqEnd": 800, "sweep": "linear", "duration": 1}]})"),
        "b", "test");
    // A linear sweep is at 200 + 600t Hz, so a window's mean is the pitch at its centre: 230 at
    // 0.05 s and 770 at 0.95 s.
    EXPECT_NEAR(MeasuredFrequency(*sweep, 0.0f, 0.1f), 230, 15);
    EXPECT_NEAR(MeasuredFrequency(*sweep, 0.9f, 1.0f), 770, 15);

    // An even sweep in pitch passes the geometric middle halfway.
    auto exp = SoundSynth::Render(
        json::parse(R"({"layers": [{"wave": "square", "freq": 200, "freqEnd": 800, "duration": 1}]})"), "c", "test");
    // With no "sweep" field the pitch is 200 * 4^t: 400 at 0.5 s, where a linear sweep would be at
    // 500. Around 0.975 s it is about 773, inside the wider tolerance that a 50 ms window needs.
    EXPECT_NEAR(MeasuredFrequency(*exp, 0.45f, 0.55f), 400, 15);
    EXPECT_NEAR(MeasuredFrequency(*exp, 0.95f, 1.0f), 780, 25);
}

TEST(SoundSynthTest, EnvelopeRisesHoldsAndReleasesToSilence) {
    auto c = SoundSynth::Render(json::parse(R"({"layers": [{"wave": "sine", "freq": 100, "duration": 1,
        "attack": 0.2, "decay": 0.2, "sustain": 0.5, "release": 0.2}]})"),
                                "env", "test");
    // A straight 0.2 s attack has reached a quarter of full level after 0.05 s, just under the
    // bound.
    EXPECT_LT(Peak(*c, 0, 0.05f), 0.3f);
    EXPECT_NEAR(Peak(*c, 0.18f, 0.22f), 1.0f, 0.05f);
    // Attack and decay end at 0.4 s and the release starts at 0.8 s, so this window sees the
    // sustain level alone.
    EXPECT_NEAR(Peak(*c, 0.45f, 0.75f), 0.5f, 0.03f);
    // With 0.02 s of the 0.2 s release left, a straight fall from 0.5 is down to 0.05.
    EXPECT_LT(Peak(*c, 0.98f, 1.0f), 0.06f);
}

TEST(SoundSynthTest, NotesPlayOneAfterAnotherAndLayersStartLate) {
    auto c = SoundSynth::Render(json::parse(R"({"layers": [
        {"wave": "sine", "notes": [["A4", 0.2], [0, 0.1], ["A5", 0.2]], "gap": 0.05},
        {"wave": "sine", "freq": 100, "start": 1.0, "duration": 0.1}]})"),
                                "melody", "test");
    // The clip ends with its latest layer, 1.0 + 0.1 s; the layers are mixed on one timeline, not
    // joined end to end.
    EXPECT_NEAR(c->length(), 1.1f, 1e-3f);
    // The gap follows each note, so A4 fills 0 to 0.2 s, the rest 0.25 to 0.35 and A5 0.4 to 0.6.
    // The windows here and below sit 20 ms inside those spans.
    EXPECT_NEAR(MeasuredFrequency(*c, 0.02f, 0.18f), 440, 15);
    EXPECT_LT(Peak(*c, 0.27f, 0.33f), 0.01f) << "a zero-hertz note is a rest";
    EXPECT_NEAR(MeasuredFrequency(*c, 0.42f, 0.58f), 880, 15);
    // The melody is over at 0.6 s and the late layer starts at 1.0, so nothing may sound in
    // between.
    EXPECT_LT(Peak(*c, 0.7f, 0.95f), 0.01f);
}

TEST(SoundSynthTest, NoiseIsTheSameEveryTimeForOneSeed) {
    json r = json::parse(R"({"seed": 3, "layers": [{"wave": "noise", "duration": 0.1}]})");
    auto a = SoundSynth::Render(r, "n", "test"), b = SoundSynth::Render(r, "n", "test");
    EXPECT_EQ(a->samples(), b->samples());
    r["seed"] = 4;
    // Without this half, a renderer that ignored the seed would pass the comparison above.
    EXPECT_NE(SoundSynth::Render(r, "n", "test")->samples(), a->samples());
}

TEST(SoundSynthTest, BadRecipesLogThePointerAndStillGiveAClip) {
    struct Case {
        const char* recipe;
        const char* logged;
    } cases[] = {
        {R"({"layers": [{"wave": "organ"}]})", "/layers/0/wave"},
        {R"({"layers": [{"freq": "Q9"}]})", "/layers/0/freq"},
        {R"({"layers": [{"duration": -1}]})", "/layers/0/duration"},
        {R"({"layers": [3]})", "/layers/0"},
        {R"({"layers": [{"notes": [["C4"]]}]})", "/layers/0/notes/0"},
        {R"({"volume": "loud", "layers": []})", "/volume"},
        {R"({"sound": 1})", "/layers"},
        {R"([1, 2])", "recipe is an object"},
        {R"({"layers": [{"duration": 60, "repeat": 1000, "every": 60}]})", "run past 60 s"},
        {R"({"layers": [{"notes": [["C4", 50], ["D4", 50], ["E4", 50]]}]})", "run past 60 s"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each recipe keeps a message logged for an earlier one from
        // satisfying this case.
        Log::Capture log;
        auto clip = SoundSynth::Render(json::parse(c.recipe), "bad", "bad.json");
        ASSERT_NE(clip, nullptr) << c.recipe;
        EXPECT_GT(clip->frameCount(), 0u);
        // The last two recipes ask for far more than the limit, 150 s in the case of the three
        // notes, and must come back cut to 60 s of frames.
        EXPECT_LE(clip->frameCount(), size_t(60 * SoundSynth::kSampleRate)) << c.recipe;
        EXPECT_TRUE(log.Contains(c.logged)) << c.recipe;
        EXPECT_TRUE(log.Contains("bad.json")) << c.recipe;
    }
}

TEST(SoundSynthTest, EveryShippedRecipeLoadsWithoutErrors) {
    Log::Capture log;
    AudioClips::Clear();
    int n = AudioClips::Preload("sound");
    // The floor is the number of names checked one by one below; further recipes in the folder do
    // not break the test.
    EXPECT_GE(n, 7);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const char* name : {"cut", "knock", "pop", "spring", "explosion", "coin", "fanfare"}) {
        auto c = AudioClips::Get(std::string("sound/engine/") + name + ".json");
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c->length(), 0.02f) << name;
        EXPECT_GT(Peak(*c, 0, c->length()), 0.05f) << name << " is silent";
    }
}

TEST(AudioClipsTest, WavAndOggFilesDecodeOrStreamAndUnknownFilesLog) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("kegloop-audio-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // A 0.25 s stereo 8-bit WAV at 8000 Hz.
    audiotest::WriteWav((dir / "tone.wav").string(), 8000, 2, 8, std::vector<uint8_t>(8000 / 4 * 2, 200));
    // The file holds 4000 bytes, which is 2000 stereo frames at one byte per sample, or 0.25 s at
    // 8000 Hz.
    auto clip = AudioClips::Load((dir / "tone.wav").string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_NEAR(clip->length(), 0.25f, 1e-3f);
    // Unsigned 8-bit audio rests at 128, so 200 is 72 above silence and becomes 72 * 256 = 18432
    // in 16 bits.
    EXPECT_NEAR(clip->samples()[0], (200 - 128) * 256, 64);

    // Half a second of a 440 Hz tone in stereo OGG: decoded into memory, or streamed.
    std::vector<float> tone(22050 * 2);
    // Integer i / 2 is the frame number, so both channels of a frame get the same value.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2 * kPi * 440 * float(i / 2) / 44100);
    ASSERT_TRUE(engine::OggEncoder::Write((dir / "tone.ogg").string(), 44100, 2, tone));
    // The samples are the same as in tone.ogg; the name ending in .stream.ogg is what makes the
    // loader stream it.
    ASSERT_TRUE(engine::OggEncoder::Write((dir / "theme.stream.ogg").string(), 44100, 2, tone));
    auto ogg = AudioClips::Load((dir / "tone.ogg").string());
    ASSERT_NE(ogg, nullptr);
    EXPECT_FALSE(ogg->streamed());
    EXPECT_EQ(ogg->channels(), 2);
    EXPECT_EQ(ogg->sampleRate(), 44100);
    EXPECT_NEAR(ogg->length(), 0.5f, 0.01f);
    std::vector<int16_t> left;
    // MeasuredFrequency steps through samples as if they were mono. Left interleaved, two samples
    // per frame would make the 440 Hz tone read as 220.
    for (size_t i = 0; i < ogg->samples().size(); i += 2) left.push_back(ogg->samples()[i]);
    auto leftClip = AudioClip::FromSamples("left", left, 44100, 1);
    EXPECT_NEAR(MeasuredFrequency(*leftClip, 0.05f, 0.45f), 440, 10) << "the tone survives the round trip";
    auto stream = AudioClips::Load((dir / "theme.stream.ogg").string());
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->streamed());
    // A streamed clip holds no samples, so code that walks samples() finds nothing there, although
    // length() is still known.
    EXPECT_TRUE(stream->samples().empty());
    EXPECT_NEAR(stream->length(), 0.5f, 0.01f);

    Log::Capture log;
    { std::ofstream(dir / "junk.ogg") << "not vorbis"; }
    { std::ofstream(dir / "notes.txt") << "x"; }
    EXPECT_EQ(AudioClips::Load((dir / "junk.ogg").string()), nullptr);
    EXPECT_EQ(AudioClips::Load((dir / "notes.txt").string()), nullptr);
    EXPECT_EQ(AudioClips::Load((dir / "missing.wav").string()), nullptr);
    // Undecodable data, an unknown extension and a missing file log one error apiece. The capture
    // opens after the good files are loaded, so the count covers these three loads.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    fs::remove_all(dir);
}
