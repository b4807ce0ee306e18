/*
 * Measures the sounds under the content's sound folder against a JSON rules file and prints a
 * report. CheckSounds reads the rules, lists the files in order, merges the rules that match each
 * path, loads and measures the clip, and collects problems as text. Rules that compare sounds with
 * each other run in a second pass, once all are measured. While clips load, the global content
 * root is switched and then put back, so nothing else should rely on it meanwhile. For synthesized
 * sounds the tones in the recipe are rendered separately to look for aliasing.
 */
#include "engine/audio/SoundCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundMeter.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kMixerRate = 44100;  // what the mixer opens the device at
// 1 MiB, the limit for the rules file and for a recipe read again for its tones.
constexpr size_t kMaxTextBytes = 1 << 20;

struct Range {
    std::optional<float> lo, hi;
};

// What a sound must meet; groups of the rules file fill these in, later ones winning.
struct Rules {
    // An empty optional means the rule isn't checked, which differs from a limit of 0.
    std::optional<float> samplePeakDb, truePeakDb, dc, nonHarmonicDb, maxSeconds, minSeconds, highShareDb, maxBytes;
    std::optional<int> edgeLsb;
    bool fade = false, seamless = false;
    Range momentary, integrated;
    std::string notQuietestOf;
    std::vector<std::string> groups;
};

bool Glob(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) return text.empty();
    if (pattern[0] == '*') {
        for (size_t i = 0; i <= text.size(); ++i)
            if (Glob(pattern.substr(1), text.substr(i))) return true;
        return false;
    }
    return !text.empty() && pattern[0] == text[0] && Glob(pattern.substr(1), text.substr(1));
}

// A missing key, or a value of another type, keeps the earlier value; null clears it and a number
// replaces it.
std::optional<float> Opt(const json& j, const char* key, std::optional<float> was) {
    auto it = j.find(key);
    if (it == j.end()) return was;
    if (it->is_null()) return std::nullopt;  // a group can lift a rule
    if (it->is_number()) return it->get<float>();
    return was;
}

// Both ends are replaced together, by an array of two numbers; null lifts both. Other shapes, such
// as a single number, leave the range as it was.
Range OptRange(const json& j, const char* key, Range was) {
    auto it = j.find(key);
    if (it == j.end()) return was;
    if (it->is_null()) return {};
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return was;
}

// Lays one group over the rules gathered so far. Each old value is passed in as the fallback, so a
// key the group doesn't name survives. The list of group names is left to the caller.
void Apply(const json& g, Rules& r) {
    r.samplePeakDb = Opt(g, "samplePeakDb", r.samplePeakDb);
    r.truePeakDb = Opt(g, "truePeakDb", r.truePeakDb);
    r.dc = Opt(g, "dc", r.dc);
    r.nonHarmonicDb = Opt(g, "nonHarmonicDb", r.nonHarmonicDb);
    r.maxSeconds = Opt(g, "maxSeconds", r.maxSeconds);
    r.minSeconds = Opt(g, "minSeconds", r.minSeconds);
    r.highShareDb = Opt(g, "highShareDb", r.highShareDb);
    r.maxBytes = Opt(g, "maxBytes", r.maxBytes);
    // Opt works in floats, so the whole number is passed through one and cut back to int; an empty
    // result means the rule was lifted.
    if (auto e = Opt(g, "edgeLsb", r.edgeLsb ? std::optional<float>(float(*r.edgeLsb)) : std::nullopt))
        r.edgeLsb = int(*e);
    else
        r.edgeLsb.reset();
    if (g.contains("fade") && g["fade"].is_boolean()) r.fade = g["fade"].get<bool>();
    if (g.contains("seamless") && g["seamless"].is_boolean()) r.seamless = g["seamless"].get<bool>();
    r.momentary = OptRange(g, "momentary", r.momentary);
    r.integrated = OptRange(g, "integrated", r.integrated);
    if (g.contains("notQuietestOf") && g["notQuietestOf"].is_string()) r.notQuietestOf = g["notQuietestOf"];
}

// The steady tones a recipe's layers play (wave, hertz, duty), to check for aliasing.
struct Tone {
    std::string wave;
    float hertz, duty;
    // An order over all three fields makes a tone usable as a key of the result cache.
    bool operator<(const Tone& o) const {
        return std::tie(wave, hertz, duty) < std::tie(o.wave, o.hertz, o.duty);
    }
};

// Accepts a note name or a plain frequency. Other types give 0, which TonesOf leaves out.
float Hertz(const json& v) {
    if (v.is_string()) return SoundSynth::NoteFrequency(v.get<std::string>());
    return v.is_number() ? v.get<float>() : 0.0f;
}

// Gathers the start and end pitch of each layer, or of each note in it. Missing fields take
// defaults: a sine wave, 440 Hz and a duty of 0.5.
std::vector<Tone> TonesOf(const json& recipe) {
    std::vector<Tone> out;
    if (!recipe.is_object() || !recipe.contains("layers") || !recipe["layers"].is_array()) return out;
    for (const json& l : recipe["layers"]) {
        if (!l.is_object()) continue;
        std::string wave = l.contains("wave") && l["wave"].is_string() ? l["wave"].get<std::string>() : "sine";
        if (wave == "noise" || wave == "sine") continue;  // a sine is its own series
        float duty = l.contains("duty") && l["duty"].is_number() ? l["duty"].get<float>() : 0.5f;
        float f = l.contains("freq") ? Hertz(l["freq"]) : 440.0f;
        float fEnd = l.contains("freqEnd") ? Hertz(l["freqEnd"]) : f;
        // The glide is kept as a ratio so it can apply to each note: with freq 440 and freqEnd
        // 880, a note at 220 Hz is checked at 220 and 440.
        float ratio = f > 0 ? fEnd / f : 1;
        std::vector<float> starts;
        if (l.contains("notes") && l["notes"].is_array()) {
            for (const json& n : l["notes"])
                if (n.is_array() && !n.empty()) starts.push_back(Hertz(n[0]));
        } else {
            starts.push_back(f);
        }
        // Without a glide both values are the same and the tone is listed twice; the cache makes
        // the second check free.
        for (float s : starts)
            if (s > 0)
                for (float hz : {s, s * ratio})
                    if (hz > 0 && hz < 20000) out.push_back({wave, hz, duty});
    }
    return out;
}

// Renders the tone alone for half a second, so the other layers and effects of a recipe don't
// enter the measurement. Recipes that share a tone share the result through the cache.
float NonHarmonic(const Tone& t, std::map<Tone, float>& cache) {
    auto it = cache.find(t);
    if (it != cache.end()) return it->second;
    json r = {{"volume", 0.4}, {"layers", {{{"wave", t.wave}, {"freq", t.hertz}, {"duty", t.duty}, {"duration", 0.5}}}}};
    auto clip = SoundSynth::Render(r, "tone", "check-sounds");
    std::vector<float> middle;
    const auto& s = clip->samples();
    // Leaves out 2000 samples at each end, so the start and stop of the tone don't count. A render
    // of 4000 samples or fewer leaves nothing to measure.
    for (size_t i = 2000; i + 2000 < s.size(); ++i) middle.push_back(float(s[i]) / 32768.0f);
    float db = SoundMeter::NonHarmonicDb(middle, float(clip->sampleRate()), t.hertz);
    cache[t] = db;
    return db;
}

// Writes 16-bit PCM at the mixer's rate, for clips of one or more interleaved channels. False
// means the file could not be opened or written.
bool WriteWav(const fs::path& file, const AudioClip& clip) {
    std::vector<int16_t> pcm = clip.samples();
    const int ch = clip.channels();
    if (clip.sampleRate() != kMixerRate && clip.frameCount() > 1) {  // linear resampling to the mixer's rate
        size_t frames = size_t(double(clip.frameCount()) * kMixerRate / clip.sampleRate());
        std::vector<int16_t> out(frames * size_t(ch));
        for (size_t i = 0; i < frames; ++i) {
            // Each output frame is placed in the source: at 22050 Hz, output frame 3 lies at 1.5
            // and becomes the mean of frames 1 and 2. Both neighbours are held to the last frame,
            // so the end doesn't read past the clip.
            double at = double(i) * clip.sampleRate() / kMixerRate;
            size_t a = std::min(size_t(at), clip.frameCount() - 1), b = std::min(a + 1, clip.frameCount() - 1);
            double f = at - double(a);
            for (int c = 0; c < ch; ++c)
                out[i * size_t(ch) + size_t(c)] = int16_t(std::lround(
                    pcm[a * size_t(ch) + size_t(c)] * (1 - f) + pcm[b * size_t(ch) + size_t(c)] * f));
        }
        pcm = std::move(out);
    }
    std::ofstream o(file, std::ios::binary);
    if (!o) return false;
    // Values are written in the machine's byte order, which matches the little-endian WAV format
    // on a little-endian machine.
    auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(pcm.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    u32(36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is uncompressed PCM.
    u16(1);
    u16(uint16_t(ch));
    u32(kMixerRate);
    u32(uint32_t(kMixerRate * ch * 2));
    u16(uint16_t(ch * 2));
    u16(16);
    o.write("data", 4);
    u32(bytes);
    o.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(bytes));
    return bool(o);
}

std::string Fixed(double v, int decimals) {
    // A level that isn't finite, such as the logarithm of zero, is printed as text the report's
    // columns can hold.
    if (!std::isfinite(v)) return "-inf";
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

struct Result {
    std::string path;
    SoundStats st;
    // The floor value stays when a sound has no tones to check, so it passes an aliasing limit
    // above -120 dB.
    float alias = -120;
    Rules rules;
    std::vector<std::string> problems;
};

}  // namespace

// Returns the number of problems found, or -1 when the rules can't be read or aren't an object.
// Trouble with a single sound is counted and doesn't stop the run.
int CheckSounds(const SoundCheckOptions& o) {
    const std::string root = o.contentDir.empty() ? AudioClips::ContentRoot() : o.contentDir;
    json rulesDoc;
    {
        const std::string file = (fs::path(root) / o.rulesFile).string();
        std::string text;
        FileRead read = ReadFileCapped(file, kMaxTextBytes, text);
        if (read != FileRead::Ok) {
            Log::Error("check-sounds: ", file, " ", FileReadWhy(read, kMaxTextBytes));
            return -1;
        }
        try {
            // The last argument lets the rules file contain comments; the one before makes bad
            // JSON throw, so the error text can be logged.
            rulesDoc = json::parse(text, nullptr, true, true);
        } catch (const json::exception& e) {
            Log::Error("check-sounds: ", o.rulesFile, " is not valid JSON: ", e.what());
            return -1;
        }
        if (!rulesDoc.is_object()) {
            Log::Error("check-sounds: ", o.rulesFile, " must be an object with \"all\" and \"groups\"");
            return -1;
        }
    }
    if (!o.writeWavDir.empty()) fs::create_directories(o.writeWavDir);

    std::vector<std::string> paths;
    // With an error code the directory walk stops on an error instead of throwing.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(fs::path(root) / "sound", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string ext = it->path().extension().string();
        if (ext == ".json" || ext == ".wav" || ext == ".ogg")
            paths.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // Directory order isn't specified; sorting keeps reports comparable between runs and settles
    // ties in the relative rules.
    std::sort(paths.begin(), paths.end());

    std::map<Tone, float> toneCache;
    std::vector<Result> results;
    // The root is global to AudioClips, so it's saved here and put back after the loop. An early
    // return added in between would have to restore it.
    const std::string previousRoot = AudioClips::ContentRoot();
    AudioClips::SetContentRoot(root);
    for (const std::string& path : paths) {
        Result r;
        r.path = path;
        // The common rules go first and matching groups follow in file order, so a later group can
        // tighten, loosen or lift what came before.
        if (rulesDoc.contains("all") && rulesDoc["all"].is_object()) Apply(rulesDoc["all"], r.rules);
        const json groups = rulesDoc.contains("groups") && rulesDoc["groups"].is_array() ? rulesDoc["groups"] : json::array();
        for (const json& g : groups) {
            if (!g.is_object()) continue;
            bool match = false;
            const json match0 = g.contains("match") && g["match"].is_array() ? g["match"] : json::array();
            for (const json& m : match0)
                if (m.is_string() && Glob(m.get<std::string>(), path)) match = true;
            if (!match) continue;
            Apply(g, r.rules);
            r.rules.groups.push_back(g.contains("name") && g["name"].is_string() ? g["name"].get<std::string>() : "?");
        }
        // Collects what is logged while this sound loads; lines at a level other than Info become
        // problems of the sound.
        Log::Capture log;
        auto clip = AudioClips::Load(path, true);
        for (const auto& line : log.Lines())
            if (line.level != LogLevel::Info) r.problems.push_back("synth: " + line.text);
        // The result is still stored, so a sound that doesn't load appears in the report and in
        // the count.
        if (!clip || clip->frameCount() == 0) {
            r.problems.push_back("does not load");
            results.push_back(std::move(r));
            continue;
        }
        std::vector<float> f(clip->samples().size());
        for (size_t i = 0; i < f.size(); ++i) f[i] = float(clip->samples()[i]) / 32768.0f;
        r.st = SoundMeter::Measure(f, clip->channels(), float(clip->sampleRate()));
        // Only a recipe names its tones; a .wav or .ogg file gives no frequency to measure
        // against.
        if (path.size() > 5 && path.substr(path.size() - 5) == ".json") {
            std::string text;
            ReadFileCapped((fs::path(root) / path).string(), kMaxTextBytes, text);
            // This parse doesn't throw: bad JSON gives a discarded value, which isn't an object,
            // so TonesOf returns no tones.
            json recipe = json::parse(text, nullptr, false, true);
            // The worst tone decides for the whole sound.
            for (const Tone& t : TonesOf(recipe)) r.alias = std::max(r.alias, NonHarmonic(t, toneCache));
        }
        if (!o.writeWavDir.empty()) {
            fs::path out = fs::path(o.writeWavDir) / path;
            out.replace_extension(".wav");
            fs::create_directories(out.parent_path());
            if (!WriteWav(out, *clip)) Log::Error("check-sounds: cannot write ", out.string());
        }

        const Rules& ru = r.rules;
        const SoundStats& st = r.st;
        auto problem = [&](bool bad, std::string what) {
            if (bad) r.problems.push_back(std::move(what));
        };
        const float peakDb = SoundMeter::Db(st.samplePeak), tpDb = SoundMeter::Db(st.truePeak);
        // Clipping is a problem for any sound, with no rule needed.
        problem(st.clipped > 0, std::to_string(st.clipped) + " clipped samples");
        problem(ru.samplePeakDb && peakDb > *ru.samplePeakDb, "sample peak " + Fixed(peakDb, 1) + " dBFS over " + Fixed(*ru.samplePeakDb, 1));
        problem(ru.truePeakDb && tpDb > *ru.truePeakDb, "true peak " + Fixed(tpDb, 1) + " dBTP over " + Fixed(*ru.truePeakDb, 1));
        problem(ru.dc && std::fabs(st.dc) > *ru.dc, "DC " + Fixed(st.dc, 4));
        problem(ru.edgeLsb && (std::abs(st.firstLsb) > *ru.edgeLsb || std::abs(st.lastLsb) > *ru.edgeLsb),
                "edges " + std::to_string(st.firstLsb) + "/" + std::to_string(st.lastLsb) + " LSB");
        // When both fades are missing the message names just the start.
        problem(ru.fade && !(st.fadeIn && st.fadeOut), std::string("no 2 ms fade at the ") +
                (st.fadeIn ? "end" : "start"));
        problem(ru.nonHarmonicDb && r.alias > *ru.nonHarmonicDb, "non-harmonic " + Fixed(r.alias, 0) + " dB");
        // A millisecond of slack keeps a sound of exactly the allowed length from failing through
        // rounding.
        problem(ru.maxSeconds && st.seconds > *ru.maxSeconds + 1e-3, "longer than " + Fixed(*ru.maxSeconds, 2) + " s");
        problem(ru.minSeconds && st.seconds < *ru.minSeconds, "shorter than " + Fixed(*ru.minSeconds, 0) + " s");
        problem(ru.highShareDb && st.highShareDb < *ru.highShareDb,
                "only " + Fixed(st.highShareDb, 1) + " dB of its energy above 250 Hz");
        problem(ru.momentary.lo && st.momentaryMax < *ru.momentary.lo, "quiet: " + Fixed(st.momentaryMax, 1) + " LUFS");
        problem(ru.momentary.hi && st.momentaryMax > *ru.momentary.hi, "loud: " + Fixed(st.momentaryMax, 1) + " LUFS");
        problem(ru.integrated.lo && st.integrated < *ru.integrated.lo, "quiet: " + Fixed(st.integrated, 1) + " LUFS integrated");
        problem(ru.integrated.hi && st.integrated > *ru.integrated.hi, "loud: " + Fixed(st.integrated, 1) + " LUFS integrated");
        // Both limits must be passed: a step of 40 LSB with a ratio of 3 isn't reported.
        problem(ru.seamless && st.loopJumpLsb > 16 && st.loopJumpRatio > 4,
                "clicks at the loop: a step of " + std::to_string(st.loopJumpLsb) + " LSB");
        if (ru.maxBytes) {
            // The size on disk counts, not that of the decoded samples; if it can't be read, the
            // rule is skipped.
            auto bytes = fs::file_size(fs::path(root) / path, ec);
            problem(!ec && float(bytes) > *ru.maxBytes, "file of " + std::to_string(bytes) + " bytes");
        }
        results.push_back(std::move(r));
    }
    AudioClips::SetContentRoot(previousRoot);

    // Relative rules: a group whose sounds must not be the quietest of another group.
    for (Result& r : results) {
        if (r.rules.notQuietestOf.empty()) continue;
        // The pointer is compared with the sound itself, so the rule can only report a sound that
        // belongs to the named group. On a tie the first in path order counts as the quietest.
        const Result* quietest = nullptr;
        for (const Result& o2 : results)
            if (std::find(o2.rules.groups.begin(), o2.rules.groups.end(), r.rules.notQuietestOf) != o2.rules.groups.end() &&
                (!quietest || o2.st.momentaryMax < quietest->st.momentaryMax))
                quietest = &o2;
        if (quietest == &r) r.problems.push_back("the quietest of " + r.rules.notQuietestOf);
    }

    int problems = 0;
    for (const Result& r : results) {
        const SoundStats& st = r.st;
        std::fprintf(o.out, "%-40s %6.2f s  peak %6s dBFS  tp %6s dBTP  dc %7s  M %6s  I %6s LUFS  edges %d/%d  >250Hz %5s dB  alias %4s dB%s\n",
                    r.path.c_str(), st.seconds, Fixed(SoundMeter::Db(st.samplePeak), 1).c_str(),
                    Fixed(SoundMeter::Db(st.truePeak), 1).c_str(), Fixed(st.dc, 4).c_str(),
                    Fixed(st.momentaryMax, 1).c_str(), Fixed(st.integrated, 1).c_str(), st.firstLsb, st.lastLsb,
                    Fixed(st.highShareDb, 1).c_str(), Fixed(r.alias, 0).c_str(), r.problems.empty() ? "" : "  PROBLEM");
        for (const std::string& p : r.problems) std::fprintf(o.out, "    problem: %s\n", p.c_str());
        // Counts problems rather than sounds: one sound with three faults adds 3.
        problems += int(r.problems.size());
    }
    std::fprintf(o.out, "check-sounds: %zu sounds, %d problems\n", results.size(), problems);
    return problems;
}

// Starts at index 0, so the caller must pass the options without the program's name. Returns 0 for
// no problems, 1 for problems or unreadable rules, and 2 for bad arguments.
int CheckSoundsMain(int argc, char** argv) {
    SoundCheckOptions o;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last, without its value, fails this test and is reported as unknown.
        if ((a == "--write-wav" || a == "--content-dir") && i + 1 < argc) {
            (a == "--write-wav" ? o.writeWavDir : o.contentDir) = argv[++i];
        } else {
            std::fprintf(stderr, "check-sounds: unknown argument \"%s\" (options: --write-wav DIR, --content-dir DIR)\n",
                         a.c_str());
            return 2;
        }
    }
    int n = CheckSounds(o);
    // Both the -1 of unreadable rules and a positive count become 1, because exit codes are cut to
    // a small range on common systems and a large count could wrap to 0.
    return n == 0 ? 0 : 1;
}

}  // namespace engine
