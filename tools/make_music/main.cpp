// make_music: composes and renders the game's music into content/sound/music as OGG.
//
//   build/release/make_music [OUTPUT_DIR] [TRACK...]
//
// Each track is mixed (dry and a shared room), brought to -16 LUFS integrated under a
// true-peak ceiling by the engine's limiter, encoded with libvorbis, decoded again and
// measured, so what is printed is what ships. Looping tracks (the menu theme, the dance)
// are rendered three times over and the middle pass kept: the room and the notes ringing
// at the end carry over the seam exactly as they will when the track loops.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Instruments.h"
#include "Songs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/OggEncoder.h"
#include "engine/audio/SoundMeter.h"

namespace fs = std::filesystem;
using namespace music;

namespace {

constexpr float kTargetLufs = -16;
constexpr float kTruePeakDb = -1.2f;  // under the -1 dBTP rule, with room for the codec

struct Mix {
    float gain, send;
};
Mix MixOf(Inst i) {
    switch (i) {
    case Inst::EPiano: return {0.55f, 0.25f};
    case Inst::Bell: return {0.6f, 0.35f};
    case Inst::Pluck: return {0.45f, 0.3f};
    case Inst::Marimba: return {0.7f, 0.3f};
    case Inst::Bass: return {0.9f, 0.02f};
    case Inst::SynthBass: return {0.75f, 0.02f};
    case Inst::Pad: return {0.3f, 0.5f};
    case Inst::Lead: return {0.95f, 0.3f};
    case Inst::Kick: return {0.9f, 0.03f};
    case Inst::Snare: return {0.5f, 0.2f};
    case Inst::Clap: return {0.45f, 0.25f};
    case Inst::Rim: return {0.35f, 0.2f};
    case Inst::Hat: return {0.22f, 0.08f};
    case Inst::OpenHat: return {0.2f, 0.1f};
    case Inst::Shaker: return {0.22f, 0.12f};
    }
    return {0.5f, 0.2f};
}

// The song's notes over `passes` repeats, mixed with a room.
Stereo Render(const Song& song, int passes, double tailSeconds) {
    const double secondsPerBeat = 60.0 / song.bpm;
    const double total = song.lengthBeats * secondsPerBeat * passes + tailSeconds;
    Stereo dry, send;
    dry.Grow(size_t(total * kRate));
    send.Grow(size_t(total * kRate));
    uint32_t index = 0;
    Stereo one;
    for (int pass = 0; pass < passes; ++pass)
        for (const Note& n : song.notes) {
            ++index;
            const double start = (n.beat + song.lengthBeats * pass) * secondsPerBeat;
            one.s.clear();
            // The note's own noise is seeded by its place in the song, not by the pass.
            RenderNote(n, 0, n.length * secondsPerBeat, uint32_t(index % song.notes.size()) + 1, one);
            const Mix m = MixOf(n.inst);
            const size_t at = size_t(start * kRate);
            const size_t frames = std::min(one.frames(), dry.frames() - std::min(dry.frames(), at));
            for (size_t i = 0; i < frames * 2; ++i) {
                dry.s[at * 2 + i] += one.s[i] * m.gain;
                send.s[at * 2 + i] += one.s[i] * m.gain * m.send;
            }
        }
    Reverb room(0.84f, 0.3f);
    room.Process(send, dry, 1.0f);
    dry.s.resize(size_t(total * kRate) * 2);
    return dry;
}

// Gain to the loudness target, peaks held under `ceiling` by the limiter; repeated as the
// limiter takes a little loudness away.
std::vector<float> Master(std::vector<float> mix, float ceiling) {
    // A DC blocker first: kicks and the 1:1 FM of the electric piano leave a little offset.
    const double r = 1 - 2 * 3.14159265358979323846 * 12 / kRate;
    for (int c = 0; c < 2; ++c) {
        double x1 = 0, y1 = 0;
        for (size_t i = size_t(c); i < mix.size(); i += 2) {
            double y = mix[i] - x1 + r * y1;
            x1 = mix[i];
            y1 = y;
            mix[i] = float(y);
        }
    }
    const engine::SoundStats raw = engine::SoundMeter::Measure(mix, 2, kRate);
    float gain = std::pow(10.0f, (kTargetLufs - raw.integrated) / 20);
    std::vector<float> out;
    for (int pass = 0; pass < 4; ++pass) {
        out = mix;
        for (float& x : out) x *= gain;
        engine::Limiter::Apply(out, {.channels = 2, .sampleRate = kRate, .ceiling = ceiling,
                                     .lookaheadSeconds = 0.004f, .releaseSeconds = 0.15f});
        float now = engine::SoundMeter::Measure(out, 2, kRate).integrated;
        if (std::fabs(now - kTargetLufs) < 0.05f) break;
        gain *= std::pow(10.0f, (kTargetLufs - now) / 20);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = argc > 1 ? argv[1] : "content/sound/music";
    std::vector<std::string> only(argv + std::min(argc, 2), argv + argc);
    fs::create_directories(outDir);
    int failures = 0;
    for (const Song& song : AllSongs()) {
        if (!only.empty() && std::find(only.begin(), only.end(), song.name) == only.end()) continue;
        const double length = song.lengthBeats * 60.0 / song.bpm;
        std::vector<float> track;
        if (song.loop) {
            Stereo three = Render(song, 3, 0);
            const size_t frames = size_t(length * kRate);
            track.assign(three.s.begin() + std::ptrdiff_t(frames * 2), three.s.begin() + std::ptrdiff_t(frames * 4));
        } else {
            // In from silence without a click; the last chord rings out, then a short fade.
            Stereo one = Render(song, 1, 3.0);
            track = one.s;
            const size_t frames = track.size() / 2, fade = size_t(1.2 * kRate), in = size_t(0.01 * kRate);
            for (size_t i = 0; i < in; ++i) {
                track[i * 2] *= float(i) / float(in);
                track[i * 2 + 1] *= float(i) / float(in);
            }
            for (size_t i = 0; i < fade; ++i) {
                float g = float(i) / float(fade);
                track[(frames - 1 - i) * 2] *= g;
                track[(frames - 1 - i) * 2 + 1] *= g;
            }
        }
        const std::string path = fs::absolute(fs::path(outDir) / (song.name + ".ogg")).string();
        float ceilingDb = kTruePeakDb - 0.6f;
        for (int attempt = 0; attempt < 4; ++attempt) {
            std::vector<float> mastered = Master(track, std::pow(10.0f, ceilingDb / 20));
            if (!engine::OggEncoder::Write(path, int(kRate), 2, mastered, 0.2f)) {
                std::fprintf(stderr, "make_music: cannot write %s\n", path.c_str());
                return 1;
            }
            auto clip = engine::AudioClips::Load(path, true);
            if (!clip) return 1;
            std::vector<float> back(clip->samples().size());
            for (size_t i = 0; i < back.size(); ++i) back[i] = float(clip->samples()[i]) / 32768.0f;
            engine::SoundStats st = engine::SoundMeter::Measure(back, clip->channels(), float(clip->sampleRate()));
            const float tp = engine::SoundMeter::Db(st.truePeak);
            std::printf("%-14s %5.1f s  %4.0f KB  I %5.1f LUFS  true peak %5.1f dBTP  loop step %d LSB (%.1f×)\n",
                        song.name.c_str(), st.seconds, double(fs::file_size(path)) / 1024.0, st.integrated, tp,
                        st.loopJumpLsb, st.loopJumpRatio);
            if (tp <= kTruePeakDb + 0.15f) break;
            ceilingDb -= tp - kTruePeakDb;  // the codec added this much: leave it room
            if (attempt == 3) ++failures;
        }
    }
    return failures ? 1 : 0;
}
