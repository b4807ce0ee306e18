/*
 * Turns a JSON recipe into a mono 16-bit clip. FromFile reads and parses the text, and Render
 * walks the layers: ParseLayer fills a Layer through Reader, which logs bad values and falls back
 * to defaults, and RenderLayer adds its samples into one shared float mix. Repeats and melodies
 * are further RenderLayer calls at later start times. Master then treats the finished mix as a
 * whole, so it has to run after the last layer and after the mix is set to its final length. One
 * noise generator runs through all layers in order, so moving or changing a noise layer alters the
 * noise of those after it.
 */
#include "engine/audio/SoundSynth.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/BandLimited.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/SoundMeter.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

namespace {

using nlohmann::json;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice of a recipe, with times in seconds. ParseLayer writes every field, so a default
// changed here must be changed there too.
struct Layer {
    Wave wave = Wave::Sine;
    float start = 0, duration = 0.2f;
    float freq = 440, freqEnd = 440;
    bool expSweep = true;
    float volume = 1, duty = 0.5f;
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.02f;
    float vibratoRate = 0, vibratoDepth = 0;  // hertz, semitones
    float lowpass = 0, highpass = 0;          // hertz, 0 = off
    int repeat = 1;
    // Distance from the start of one repeat to the start of the next, not the gap between them.
    float every = 0;
};

// Reads fields of one JSON object, logging bad ones with the file and JSON pointer.
class Reader {
public:
    // Keeps a reference to the JSON, which must outlive the reader; the two strings are its own.
    Reader(const json& j, std::string source, std::string pointer)
        : j_(j), source_(std::move(source)), pointer_(std::move(pointer)) {}

    // The bounds are inclusive, and a value outside them is replaced by the default, not clamped:
    // a "volume" of 5 with the range 0..4 becomes 1. On JSON that is not an object, find returns
    // end(), so the default comes back without a log.
    float Num(const char* key, float def, float lo, float hi) const {
        auto it = j_.find(key);
        if (it == j_.end()) return def;
        if (!it->is_number()) {
            Bad(key, "a number");
            return def;
        }
        float v = it->get<float>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            Log::Error("Sound: ", source_, " ", pointer_, "/", key, ": ", v, " is outside ", lo, "..", hi,
                       "; using ", def);
            return def;
        }
        return v;
    }
    // A frequency in hertz or a note name.
    float Freq(const char* key, float def) const {
        // Both forms yield a frequency above zero, which the sweep in RenderLayer divides by. The
        // 1..20000 range applies to numbers; a note name is taken as computed.
        auto it = j_.find(key);
        if (it == j_.end()) return def;
        if (it->is_string()) {
            float f = SoundSynth::NoteFrequency(it->get<std::string>());
            if (f > 0) return f;
            Bad(key, "a note name like \"C#5\" or a frequency in hertz");
            return def;
        }
        return Num(key, def, 1, 20000);
    }
    std::string Str(const char* key, const std::string& def) const {
        auto it = j_.find(key);
        if (it == j_.end()) return def;
        if (!it->is_string()) {
            Bad(key, "a string");
            return def;
        }
        return it->get<std::string>();
    }
    void Bad(const char* key, const char* expected) const {
        Log::Error("Sound: ", source_, " ", pointer_, "/", key, ": expected ", expected, "; using the default");
    }
    const std::string& source() const { return source_; }
    const std::string& pointer() const { return pointer_; }

private:
    const json& j_;
    std::string source_, pointer_;
};

Wave ParseWave(const Reader& r) {
    std::string w = r.Str("wave", "sine");
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "triangle") return Wave::Triangle;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    Log::Error("Sound: ", r.source(), " ", r.pointer(), "/wave: unknown wave \"", w,
               "\" (sine, square, triangle, saw, noise); using sine");
    return Wave::Sine;
}

Layer ParseLayer(const Reader& r) {
    Layer l;
    l.wave = ParseWave(r);
    l.start = r.Num("start", 0, 0, 60);
    l.duration = r.Num("duration", 0.2f, 0.001f, 60);
    l.freq = r.Freq("freq", 440);
    // Defaults to the start frequency just read, so a layer without "freqEnd" holds its pitch.
    // This has to come after "freq".
    l.freqEnd = r.Freq("freqEnd", l.freq);
    std::string sweep = r.Str("sweep", "exp");
    if (sweep != "exp" && sweep != "linear") r.Bad("sweep", "\"exp\" or \"linear\"");
    // An unknown word is logged above and ends up as the exponential sweep.
    l.expSweep = sweep != "linear";
    l.volume = r.Num("volume", 1, 0, 4);
    l.duty = r.Num("duty", 0.5f, 0.01f, 0.99f);
    l.attack = r.Num("attack", 0.005f, 0, 60);
    l.decay = r.Num("decay", 0, 0, 60);
    l.sustain = r.Num("sustain", 1, 0, 1);
    l.release = r.Num("release", 0.02f, 0, 60);
    l.vibratoRate = r.Num("vibratoRate", 0, 0, 100);
    l.vibratoDepth = r.Num("vibratoDepth", 0, 0, 24);
    l.lowpass = r.Num("lowpass", 0, 0, 20000);
    l.highpass = r.Num("highpass", 0, 0, 20000);
    // Fractions are dropped, so 2.9 repeats twice.
    l.repeat = int(r.Num("repeat", 1, 1, 1000));
    // By default repeats follow back to back; 0 stacks them all on the same start.
    l.every = r.Num("every", l.duration, 0, 60);
    return l;
}

// Deterministic white noise so a recipe always sounds the same.
struct Noise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The unsigned state wraps modulo 2^32. The upper 24 bits are used because the low bits of
        // such a generator repeat quickly, and 24 bits fit a float exactly. The result runs from
        // -1 to just under 1: 8388608 in those bits gives 0.
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

// Every layer starts and ends on a ramp at least this long: a layer cut dead clicks.
constexpr float kMinAttack = 0.001f, kMinRelease = 0.002f;

// Gain at t seconds into the layer. The release lies inside the duration and multiplies whatever
// level the attack, decay or sustain has at that moment.
float Envelope(const Layer& l, float t) {
    float a = std::max(l.attack, kMinAttack), d = l.decay, r = std::max(l.release, kMinRelease);
    float total = a + d + r;
    // Attack 0.1, decay 0.1 and release 0.2 in a 0.2 s layer total 0.4, so k is 0.5 and they
    // become 0.05, 0.05 and 0.1.
    if (total > l.duration) {  // squeeze a long envelope into a short layer
        float k = l.duration / total;
        a *= k, d *= k, r *= k;
    }
    float g;
    // With no decay the second branch cannot be reached, so there is no division by zero.
    if (t < a) g = t / a;
    else if (t < a + d) g = 1 - (1 - l.sustain) * (t - a) / d;
    else g = l.sustain;
    float untilEnd = l.duration - t;
    if (untilEnd < r) g *= std::max(0.0f, untilEnd / r);
    return g;
}

// Sounds are effects and jingles: a recipe whose repeats or notes run past this is cut
// here (thousands of long repeats would otherwise ask for gigabytes).
constexpr float kMaxSeconds = 60;

// Adds one layer to `out`; false when it reached past kMaxSeconds and was cut there.
bool RenderLayer(const Layer& l, float startAt, float freq, float freqEnd, std::vector<float>& out, Noise& noise) {
    const float rate = float(SoundSynth::kSampleRate);
    const size_t limit = size_t(kMaxSeconds * rate);
    // Clamping the start keeps first at or below limit; otherwise the unsigned limit - first below
    // would wrap to a huge count.
    size_t first = size_t(std::min(startAt, kMaxSeconds) * rate);
    size_t count = size_t(l.duration * rate);
    const bool cut = first + count > limit;
    if (cut) count = limit - first;
    // The buffer only grows, and new samples are zero, so layers can overlap in any order of start
    // times.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    double phase = 0;
    float lp = 0, hpIn = 0, hpOut = 0;
    // One-pole filter factors. When a filter is off, lpK = 1 passes the sample unchanged and hpK =
    // 0 skips the high-pass.
    float lpK = l.lowpass > 0 ? 1 - std::exp(-2 * kPi * l.lowpass / rate) : 1;
    float hpK = l.highpass > 0 ? std::exp(-2 * kPi * l.highpass / rate) : 0;
    // An even sweep in pitch multiplies the frequency by the same step every sample.
    const double step = count > 0 ? std::pow(double(freqEnd) / double(freq), 1.0 / double(count)) : 1.0;
    double expFreq = freq;
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / rate;
        float u = l.duration > 0 ? t / l.duration : 0;
        // Halfway from 440 to 880 Hz the exponential sweep is at about 622 Hz, a musical half
        // octave, while the linear one is at 660.
        float f = l.expSweep ? float(expFreq) : freq + (freqEnd - freq) * u;
        expFreq *= step;
        // Semitones over 12 as a power of two, so the swing is even in pitch: a depth of 1 around
        // 440 Hz moves between about 415 and 466 Hz.
        if (l.vibratoDepth > 0) f *= std::pow(2.0f, l.vibratoDepth / 12 * std::sin(2 * kPi * l.vibratoRate * t));
        // The phase, in cycles, is summed step by step instead of computed from t * f, so a
        // changing frequency bends the wave without jumps. Wrapping it into 0..1 keeps its
        // precision over long layers.
        phase += double(f) / rate;
        phase -= std::floor(phase);
        float s;
        switch (l.wave) {
        case Wave::Sine: s = BandLimited::Sine(phase); break;
        case Wave::Square: s = BandLimited::Square(phase, l.duty, f, rate); break;
        case Wave::Triangle: s = BandLimited::Triangle(phase, f, rate); break;
        case Wave::Saw: s = BandLimited::Saw(phase, f, rate); break;
        default: s = noise.Next(); break;
        }
        lp += lpK * (s - lp);
        s = lp;
        if (hpK > 0) {
            hpOut = hpK * (hpOut + s - hpIn);
            hpIn = s;
            s = hpOut;
        }
        // The envelope comes after the filters, so a filter's tail cannot ring past the layer's
        // silent ends.
        out[first + i] += s * l.volume * Envelope(l, t);
    }
    return !cut;
}

// Mastering, in order: the recipe's gain; a DC blocker (a one-pole high-pass at 10 Hz);
// the loudness the recipe asks for, reached under the peak ceiling by a limiter; what DC
// is left taken out; and a fade at each end, so every sound starts and stops on silence
// wherever it was cut. A mix over full scale is scaled down with a logged warning rather
// than clipped.
void Master(std::vector<float>& mix, float gain, float loudness, const std::string& source) {
    const float rate = float(SoundSynth::kSampleRate);
    double x1 = 0, y1 = 0;
    // Pole of the blocker, just under 1 (about 0.9987 at 48 kHz). It is kept in double because the
    // distance from 1 sets the corner.
    const double r = 1 - 2 * 3.14159265358979323846 * 10 / rate;
    for (float& x : mix) {
        double y = double(x) * gain - x1 + r * y1;
        x1 = double(x) * gain;
        y1 = y;
        x = float(y);
    }
    auto peakOf = [](const std::vector<float>& v) {
        float p = 0;
        for (float x : v) p = std::max(p, std::fabs(x));
        return p;
    };
    // Render passes 0 when the recipe asks for no loudness, and its accepted range is all
    // negative.
    if (loudness < 0) {
        // Each pass starts again from this copy, so the limiter does not work on its own earlier
        // output.
        const std::vector<float> raw = mix;
        const float now = SoundMeter::MomentaryMax(raw.data(), raw.size(), 1, rate);
        // Silence measures -200, and lifting that to the target would take an enormous gain.
        if (now > -100) {
            // From -24 to -18 LUFS is 6 dB, a gain of about 2.
            float g = std::pow(10.0f, (loudness - now) / 20);
            float reached = now;
            for (int pass = 0; pass < 6; ++pass) {
                mix = raw;
                for (float& x : mix) x *= g;
                if (peakOf(mix) <= SoundSynth::kCeiling) {  // a plain gain: the loudness moved by exactly it
                    reached = loudness;
                    break;
                }
                Limiter::Apply(mix, {.channels = 1, .sampleRate = rate, .ceiling = SoundSynth::kCeiling,
                                     .lookaheadSeconds = 0.0015f, .releaseSeconds = 0.06f});
                reached = SoundMeter::MomentaryMax(mix.data(), mix.size(), 1, rate);
                if (std::fabs(reached - loudness) < 0.1f) break;
                // Limiting takes loudness away, so the gain is raised by what is still missing:
                // reaching -19 of -18 multiplies it by about 1.12. The loop stops within 0.1 or
                // after six passes.
                g *= std::pow(10.0f, (loudness - reached) / 20);
            }
            if (std::fabs(reached - loudness) > 1)
                Log::Warning("Sound: ", source, ": reaches ", reached, " LUFS of the ", loudness,
                             " asked for under the peak ceiling; make it denser (longer, fewer spikes)");
        }
    }
    // The fades, and the DC left over taken out in their shape, so the edges stay silent.
    std::vector<float> shape(mix.size(), 1.0f);
    // Each fade takes at most half the mix, so the two cannot overlap in a very short sound.
    const size_t in = std::min(mix.size() / 2, size_t(SoundSynth::kFadeIn * rate));
    const size_t out = std::min(mix.size() / 2, size_t(SoundSynth::kFadeOut * rate));
    // Raised cosine: exactly 0 at the first sample and 0.5 halfway, with no corner at either end.
    for (size_t i = 0; i < in; ++i) shape[i] = 0.5f - 0.5f * std::cos(kPi * float(i) / float(in));
    for (size_t i = 0; i < out; ++i) shape[mix.size() - 1 - i] = 0.5f - 0.5f * std::cos(kPi * float(i) / float(out));
    double sum = 0, weight = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        mix[i] *= shape[i];
        sum += mix[i];
        weight += shape[i];
    }
    // Dividing by the sum of the shape makes the subtraction cancel the mean exactly. With a sum
    // of 10 and a weight of 1000, 0.01 is taken off in the middle, 0.005 where the fade is at
    // half, and nothing at the silent end samples.
    const float dc = weight > 0 ? float(sum / weight) : 0.0f;
    for (size_t i = 0; i < mix.size(); ++i) mix[i] -= dc * shape[i];
    const float peak = peakOf(mix);
    if (peak > 1) {
        Log::Warning("Sound: ", source, ": the mix peaks at +", SoundMeter::Db(peak), " dBFS; scaled down to ",
                     SoundMeter::Db(SoundSynth::kCeiling), " dBFS (lower \"volume\" or ask for a \"loudness\")");
        // One factor for the whole mix, so the silent ends and the zero mean survive. A peak
        // between the ceiling and 1 is left as it is.
        for (float& x : mix) x *= SoundSynth::kCeiling / peak;
    }
}

}  // namespace

// Equal-tempered pitch with A4 = 440 Hz; 0 means the text is not a note. The letter may be in
// either case, but a flat is a small b: "bb4" is B flat 4.
float SoundSynth::NoteFrequency(const std::string& note) {
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // Also catches "-", which a melody uses as a rest.
    if (note.size() < 2) return 0;
    char letter = char(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    // An accidental may leave the 0..11 range and still come out right, because the octave is
    // added as a number: Cb4 gives 59, the same as B3.
    if (note[i] == '#') ++semi, ++i;
    else if (note[i] == 'b') --semi, ++i;
    if (i >= note.size()) return 0;
    int octave = 0;
    bool negative = note[i] == '-';
    if (negative) ++i;
    if (i >= note.size()) return 0;
    for (; i < note.size(); ++i) {
        if (note[i] < '0' || note[i] > '9') return 0;
        octave = octave * 10 + (note[i] - '0');
    }
    if (negative) octave = -octave;
    // A4 gives 5 * 12 + 9 = 69, which is 440 Hz; C5 gives 72, about 523.25 Hz.
    int midi = (octave + 1) * 12 + semi;
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

// Returns a clip even for a malformed recipe: errors are logged, the parts concerned are skipped
// or defaulted, and with nothing left the result is silence.
std::shared_ptr<AudioClip> SoundSynth::Render(const json& recipe, const std::string& name, const std::string& source) {
    std::vector<float> mix;
    // Turns false when something is cut at the length limit, so the log below appears once instead
    // of once per repeat.
    bool whole = true;
    Reader top(recipe, source, "");
    Noise noise{uint32_t(top.Num("seed", 1, 0, 4294967295.0f))};
    float master = top.Num("volume", 1, 0, 4);
    if (!recipe.is_object()) {
        Log::Error("Sound: ", source, ": a recipe is an object with \"layers\"; making silence");
    } else if (auto layers = recipe.find("layers"); layers == recipe.end() || !layers->is_array()) {
        Log::Error("Sound: ", source, " /layers: expected an array of layers; making silence");
    } else {
        for (size_t i = 0; i < layers->size(); ++i) {
            const json& lj = (*layers)[i];
            std::string ptr = "/layers/" + std::to_string(i);
            if (!lj.is_object()) {
                Log::Error("Sound: ", source, " ", ptr, ": expected an object; layer skipped");
                continue;
            }
            Reader r(lj, source, ptr);
            Layer l = ParseLayer(r);
            auto notes = lj.find("notes");
            for (int k = 0; k < l.repeat; ++k) {
                float at = l.start + float(k) * l.every;
                if (at >= kMaxSeconds) {
                    whole = false;
                    break;
                }
                if (notes == lj.end()) {
                    // The call stands on the left of && so that it still runs after an earlier
                    // cut; the other way round, later layers would be dropped.
                    whole = RenderLayer(l, at, l.freq, l.freqEnd, mix, noise) && whole;
                    continue;
                }
                // A melody: the layer played once per note, one after another.
                float gap = r.Num("gap", 0, 0, 10);
                // Carries the layer's sweep over to each note as an interval: 440 to 880 is a
                // ratio of 2, so a note at 220 slides to 440.
                float ratio = l.freqEnd / l.freq;
                // A "notes" value that is not an array gives no turns here and is logged after the
                // loop.
                for (size_t n = 0; notes->is_array() && n < notes->size(); ++n) {
                    const json& nj = (*notes)[n];
                    std::string nptr = ptr + "/notes/" + std::to_string(n);
                    if (!nj.is_array() || nj.size() != 2 || !nj[1].is_number()) {
                        Log::Error("Sound: ", source, " ", nptr, ": expected [note or hertz, seconds]; note skipped");
                        continue;
                    }
                    float f = nj[0].is_string() ? NoteFrequency(nj[0].get<std::string>())
                                                : (nj[0].is_number() ? nj[0].get<float>() : 0.0f);
                    Layer one = l;
                    // The note's length replaces the layer's, so Envelope squeezes attack, decay
                    // and release to fit each note.
                    one.duration = Mathf::Clamp(nj[1].get<float>(), 0.001f, 60.0f);
                    if (f > 0) whole = RenderLayer(one, at, f, f * ratio, mix, noise) && whole;  // 0 or "-" is a rest
                    // Rests move the clock too, so the notes after them keep their time.
                    at += one.duration + gap;
                    if (at >= kMaxSeconds) break;
                }
                if (!notes->is_array()) Log::Error("Sound: ", source, " ", ptr, "/notes: expected an array");
            }
        }
    }
    if (!whole)
        Log::Error("Sound: ", source, ": the layers run past ", kMaxSeconds, " s (check \"repeat\", \"every\" and "
                   "\"notes\"); cut there");
    float duration = top.Num("duration", 0, 0, kMaxSeconds);
    // Cuts the mix or pads it with silence; 0 keeps the length the layers gave. Doing it before
    // Master puts the fade-out on the real end.
    if (duration > 0) mix.resize(size_t(duration * kSampleRate), 0.0f);
    // At least one sample, so an empty recipe still makes a clip with content.
    if (mix.empty()) mix.resize(1, 0.0f);
    // Asking whether the key exists separates "no loudness wanted" (0) from a bad value, which
    // falls back to -18.
    float loudness = recipe.is_object() && recipe.contains("loudness") ? top.Num("loudness", -18, -40, -6) : 0;
    Master(mix, master, loudness, source);
    std::vector<int16_t> pcm(mix.size());
    // Scaling by 32767 keeps both signs symmetric: 1 and -1 become 32767 and -32767.
    for (size_t i = 0; i < mix.size(); ++i) pcm[i] = int16_t(std::lround(Mathf::Clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    return AudioClip::FromSamples(name, std::move(pcm), kSampleRate, 1);
}

constexpr size_t kMaxRecipeBytes = 1u << 20;  // a recipe is a few hundred bytes of JSON

// Unlike Render, this returns null when the file cannot be read or parsed. The path goes along as
// the source, so log lines name the file.
std::shared_ptr<AudioClip> SoundSynth::FromFile(const std::string& path, const std::string& name) {
    std::string text;
    FileRead read = ReadFileCapped(path, kMaxRecipeBytes, text);
    if (read != FileRead::Ok) {
        Log::Error("Sound: ", path, " ", FileReadWhy(read, kMaxRecipeBytes), "; check the path under content/sound");
        return nullptr;
    }
    json recipe;
    try {
        recipe = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {
        Log::Error("Sound: ", path, " is not valid JSON: ", e.what());
        return nullptr;
    }
    return Render(recipe, name, path);
}

}  // namespace engine
