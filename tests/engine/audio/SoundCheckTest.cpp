// check-sounds on a small content folder: a clean recipe passes, a recorded file with DC,
// hard edges and clipping is reported with each fault, group rules apply by path, and
// --write-wav writes what was measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "WavFile.h"
#include "engine/audio/SoundCheck.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path root = fs::temp_directory_path() / ("kegloop-check-sounds-" + std::to_string(getpid()));
    Folder() {
        fs::create_directories(root / "sound/game");
        fs::create_directories(root / "config");
    }
    ~Folder() { fs::remove_all(root); }
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
};

// Runs the check into a temporary file; the problem count and what was printed.
std::pair<int, std::string> Check(engine::SoundCheckOptions o) {
    o.out = std::tmpfile();
    int n = engine::CheckSounds(o);
    std::string text;
    std::rewind(o.out);
    for (int c; (c = std::fgetc(o.out)) != EOF;) text.push_back(char(c));
    std::fclose(o.out);
    return {n, text};
}

}  // namespace

TEST(SoundCheckTest, ReportsEachFaultOfARecordingAndPassesACleanRecipe) {
    Folder f;
    f.Write("config/sound_rules.json", R"({
      "all": {"samplePeakDb": -1, "dc": 0.001, "edgeLsb": 16, "fade": true, "maxSeconds": 0.5},
      "groups": [{"name": "quiet", "match": ["sound/game/soft*"], "momentary": [-30, -25]}]})");
    f.Write("sound/game/clean.json", R"({"loudness": -18, "layers": [{"wave": "square", "freq": 440, "duration": 0.2}]})");
    f.Write("sound/game/soft.json", R"({"loudness": -18, "layers": [{"wave": "sine", "freq": 440, "duration": 0.2}]})");
    // A recording offset by a fifth of full scale, starting and ending at full level, with
    // its peaks at the rail, 0.8 s long.
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 35280; ++i) {
        float x = 0.2f + 0.9f * std::sin(float(i) * 0.05f);
        int16_t v = int16_t(std::lround(std::clamp(x, -1.0f, 32767.0f / 32768.0f) * 32768.0f));
        if (i == 0) v = 20000;
        bytes.push_back(uint8_t(v & 0xff));
        bytes.push_back(uint8_t((v >> 8) & 0xff));
    }
    audiotest::WriteWav((f.root / "sound/game/rough.wav").string(), 44100, 1, 16, bytes);

    fs::path wavs = f.root / "out";
    const auto result = Check({.contentDir = f.root.string(), .writeWavDir = wavs.string()});
    const int problems = result.first;
    const std::string& text = result.second;
    EXPECT_NE(text.find("check-sounds: 3 sounds, " + std::to_string(problems) + " problems"), std::string::npos) << text;
    auto block = [&](const std::string& name) {
        size_t a = text.find(name);
        size_t b = text.find("\nsound/", a + 1);
        return a == std::string::npos ? std::string() : text.substr(a, b == std::string::npos ? std::string::npos : b - a);
    };
    EXPECT_EQ(block("sound/game/clean.json").find("problem"), std::string::npos) << text;
    const std::string rough = block("sound/game/rough.wav");
    for (const char* fault : {"clipped samples", "DC ", "edges", "no 2 ms fade", "longer than", "sample peak"})
        EXPECT_NE(rough.find(fault), std::string::npos) << fault << "\n" << rough;
    EXPECT_NE(block("sound/game/soft.json").find("loud: -18"), std::string::npos) << "the group's own loudness range";
    EXPECT_GE(problems, 7);
    EXPECT_TRUE(fs::exists(wavs / "sound/game/clean.wav"));
    EXPECT_TRUE(fs::exists(wavs / "sound/game/rough.wav"));
}

TEST(SoundCheckTest, UnreadableRulesAreAnErrorNotACleanRun) {
    Folder f;
    f.Write("config/sound_rules.json", "[1, 2");
    engine::Log::Capture log;
    EXPECT_EQ(Check({.contentDir = f.root.string()}).first, -1);
    EXPECT_TRUE(log.Contains("sound_rules.json"));
}
