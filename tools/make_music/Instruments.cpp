/*
 * Turns single notes into sound samples added to a stereo buffer, and lays a room echo over a
 * finished buffer. RenderNote works out how many frames the note and its tail need, grows the
 * buffer once, then computes each frame from phases and filters that live for that call. Plucked
 * notes take a separate path built on a delay line; the rest go through a switch inside the sample
 * loop. Put adds to what is already in the buffer, so overlapping notes mix. Reverb differs in
 * that its delay lines keep their contents between calls.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/BandLimited.h"

namespace music {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Rng {
    uint32_t state;
    float Next() {  // -1..1
        state = state * 1664525u + 1013904223u;
        // The top 24 bits, divided by 2^23 and less 1, span -1 up to just below 1. The step above
        // relies on unsigned wrap-around.
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

// One-pole low-pass.
struct OnePole {
    float k, z = 0;
    OnePole(float hertz) : k(1 - std::exp(-2 * float(kPi) * hertz / kRate)) {}
    // z moves a fraction k towards the input, about 0.30 at 2500 Hz. It carries over between
    // calls, so a filter must be run exactly once per sample.
    float Run(float x) { return z += k * (x - z); }
};

// Exponential decay with a short linear attack and a release after `hold` seconds.
float Env(double t, double attack, double decay, double hold, double release) {
    double g = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    // The release multiplies what is left of the decay, so there is no jump at `hold`: with a hold
    // of 1 s and a release of 0.25 s the factor is 0.5 at 1.125 s. max keeps it at zero afterwards
    // instead of letting it go negative.
    if (t > hold) g *= std::max(0.0, 1 - (t - hold) / release);
    return float(g);
}

void Put(Stereo& out, size_t frame, float v, float pan) {
    // Equal-power pan.
    float a = (pan + 1) * 0.25f * float(kPi);
    // Pan -1 gives angle 0 and sound on the left alone, 0 gives 0.707 on each side, +1 the right
    // alone. The frame must already exist in the buffer.
    out.s[frame * 2] += v * std::cos(a);
    out.s[frame * 2 + 1] += v * std::sin(a);
}

}  // namespace

void RenderNote(const Note& n, size_t start, double seconds, uint32_t seed, Stereo& out) {
    const double f = Hz(n.midi);
    const float vel = n.velocity;
    Rng rng{seed * 2654435761u + 12345u};
    double tail = 0.3;  // seconds past the note's end it may ring
    // The tail has to outlast the voice's release, or the note would be cut off while still
    // fading: the pad fades over 1.0 s and gets 1.2.
    switch (n.inst) {
    case Inst::Pad: tail = 1.2; break;
    case Inst::EPiano: case Inst::Bell: case Inst::Marimba: case Inst::Pluck: tail = 1.5; break;
    case Inst::OpenHat: tail = 0.4; break;
    default: break;
    }
    const size_t count = size_t((seconds + tail) * kRate);
    out.Grow(start + count);

    if (n.inst == Inst::Pluck) {
        // Karplus-Strong: a burst of soft noise circulating in a delay line tuned to the note
        // (an all-pass takes the fraction of a sample), averaged on each pass so it rings
        // and mellows like a plucked string.
        const double delay = kRate / f;
        // The averaging below delays by half a sample and the all-pass supplies the rest, d,
        // between 0.1 and 1.1. For 440 Hz the period is 100.227 samples: len is 99, d is 0.727 and
        // c is 0.158.
        const size_t len = size_t(std::max(2.0, std::floor(delay - 0.6)));
        const double d = delay - 0.5 - double(len);
        const float c = float((1 - d) / (1 + d));
        std::vector<float> line(len);
        OnePole soft(float(std::min(7000.0, f * 6)));
        for (float& x : line) x = soft.Run(rng.Next());
        float mean = 0;
        for (float x : line) mean += x;
        mean /= float(len);
        // Averaging passes a constant offset unchanged, so any mean left in the burst would keep
        // circulating as a shift of the whole wave.
        for (float& x : line) x -= mean;
        size_t pos = 0;
        float prev = 0, apX = 0, apY = 0;
        const float loss = float(std::pow(0.5, 1.0 / (f * 1.6)));  // about -6 dB per 1.6 s
        for (size_t i = 0; i < count; ++i) {
            float x = line[pos];
            float avg = 0.5f * (x + prev);
            prev = x;
            float ap = c * avg + apX - c * apY;
            apX = avg;
            apY = ap;
            line[pos] = loss * ap;
            pos = (pos + 1) % len;
            double t = double(i) / kRate;
            // The string is faded to silence over 0.3 s after the note ends, and the first 2 ms
            // are ramped in to avoid a click.
            float g = t > seconds ? float(std::max(0.0, 1 - (t - seconds) / 0.3)) : 1.0f;
            if (t < 0.002) g *= float(t / 0.002);
            Put(out, start + i, x * vel * 1.2f * g, n.pan);
        }
        return;
    }

    OnePole lp1(2500), lp2(2500);
    if (n.inst == Inst::Pad) lp1 = OnePole(1400), lp2 = OnePole(1400);
    if (n.inst == Inst::Lead) lp1 = OnePole(3200), lp2 = OnePole(5000);
    if (n.inst == Inst::SynthBass) lp1 = OnePole(700), lp2 = OnePole(900);
    OnePole hp(1);  // for noise: the low part taken out gives a high-pass
    float hiCut = 0;
    switch (n.inst) {
    case Inst::Hat: hiCut = 7000; break;
    case Inst::OpenHat: hiCut = 6000; break;
    case Inst::Shaker: hiCut = 4500; break;
    case Inst::Snare: case Inst::Clap: hiCut = 900; break;
    case Inst::Rim: hiCut = 1500; break;
    default: break;
    }
    if (hiCut > 0) hp = OnePole(hiCut);
    OnePole noiseSoft(12000);
    double phase[4] = {0, 0.31, 0.67, 0.13};
    double modPhase = 0;

    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        float v = 0;
        switch (n.inst) {
        case Inst::EPiano: {
            // FM: a tine (1:1) whose brightness fades, with a bell partial at 14×.
            double index = 1.6 * std::exp(-t / 0.5) + 0.25;
            modPhase += f / kRate;
            phase[0] += f / kRate;
            double m = std::sin(2 * kPi * modPhase);
            v = float(std::sin(2 * kPi * phase[0] + index * m)) * Env(t, 0.003, 1.4, seconds, 0.25);
            v += 0.06f * float(std::sin(2 * kPi * 14 * phase[0])) * Env(t, 0.001, 0.08, seconds, 0.05);
            v *= 0.55f;
            break;
        }
        case Inst::Bell: {
            // 3.5 is not a whole ratio, so the side tones fall off the harmonic series and sound
            // metallic.
            modPhase += 3.5 * f / kRate;
            phase[0] += f / kRate;
            double index = 2.2 * std::exp(-t / 0.25) + 0.3;
            v = float(std::sin(2 * kPi * phase[0] + index * std::sin(2 * kPi * modPhase))) *
                Env(t, 0.002, 0.9, seconds, 0.4) * 0.45f;
            break;
        }
        case Inst::Marimba: {
            phase[0] += f / kRate;
            v = float(std::sin(2 * kPi * phase[0])) * Env(t, 0.002, 0.45, seconds, 0.3);
            v += 0.35f * float(std::sin(2 * kPi * 4 * phase[0])) * Env(t, 0.001, 0.06, seconds, 0.05);
            v += 0.08f * float(std::sin(2 * kPi * 9.9 * phase[0])) * Env(t, 0.001, 0.02, seconds, 0.02);
            v *= 0.6f;
            break;
        }
        case Inst::Bass: {
            phase[0] += f / kRate;
            float s = float(std::sin(2 * kPi * phase[0]));
            s += 0.25f * engine::BandLimited::Triangle(std::fmod(phase[0] * 2, 1.0), float(2 * f), kRate);
            s = std::tanh(1.6f * s) * 0.8f;
            // Rises to 1 in 5 ms, then settles from 1 towards 0.7, so both branches meet at the
            // peak without a step.
            double g = t < 0.005 ? t / 0.005 : 0.7 + 0.3 * std::exp(-(t - 0.005) / 0.15);
            if (t > seconds) g *= std::max(0.0, 1 - (t - seconds) / 0.06);
            v = s * float(g);
            break;
        }
        case Inst::SynthBass: {
            phase[0] += f / kRate;
            phase[1] += f * 1.004 / kRate;
            float s = engine::BandLimited::Saw(std::fmod(phase[0], 1.0), float(f), kRate) +
                      0.6f * engine::BandLimited::Square(std::fmod(phase[1], 1.0), 0.5f, float(f), kRate);
            s = lp2.Run(lp1.Run(s)) * 1.6f + 0.5f * float(std::sin(2 * kPi * phase[0]));
            double g = t < 0.004 ? t / 0.004 : 0.6 + 0.4 * std::exp(-(t - 0.004) / 0.12);
            if (t > seconds) g *= std::max(0.0, 1 - (t - seconds) / 0.05);
            v = s * float(g) * 0.7f;
            break;
        }
        case Inst::Pad: {
            // Three saws a few cents apart, warmed by two low-passes; slow in, slow out.
            float s = 0;
            const double detune[3] = {1.0, 1.0046, 0.9951};
            for (int k = 0; k < 3; ++k) {
                phase[k] += f * detune[k] / kRate;
                s += engine::BandLimited::Saw(std::fmod(phase[k], 1.0), float(f), kRate);
            }
            s = lp2.Run(lp1.Run(s / 3));
            double g = std::min(1.0, t / 0.45);
            if (t > seconds) g *= std::max(0.0, 1 - (t - seconds) / 1.0);
            v = s * float(g) * 1.1f;
            break;
        }
        case Inst::Lead: {
            // A soft flute-like voice: triangle and a little square, vibrato after a moment.
            double vib = t > 0.18 ? 0.0035 * std::sin(2 * kPi * 5.2 * t) * std::min(1.0, (t - 0.18) / 0.3) : 0;
            double ff = f * (1 + vib);
            // The phase is summed step by step because the frequency changes with the vibrato;
            // computing it as ff * t would make it jump.
            phase[0] += ff / kRate;
            double p = std::fmod(phase[0], 1.0);
            float s = engine::BandLimited::Triangle(p, float(ff), kRate) +
                      0.18f * engine::BandLimited::Square(p, 0.5f, float(ff), kRate);
            s = lp2.Run(lp1.Run(s)) + 0.02f * noiseSoft.Run(rng.Next()) * float(std::exp(-t / 0.05));
            double g = t < 0.025 ? t / 0.025 : 0.85 + 0.15 * std::exp(-(t - 0.025) / 0.2);
            if (t > seconds) g *= std::max(0.0, 1 - (t - seconds) / 0.09);
            v = s * float(g) * 0.7f;
            break;
        }
        case Inst::Kick: {
            // The pitch falls from 130 Hz towards 45 Hz within a few hundredths of a second; the
            // note's own pitch is not used.
            double fk = 45 + 85 * std::exp(-t / 0.03);
            phase[0] += fk / kRate;
            v = float(std::sin(2 * kPi * phase[0])) * float(std::exp(-t / 0.22));
            v += 0.3f * noiseSoft.Run(rng.Next()) * float(std::exp(-t / 0.004));
            v *= 1.1f;
            if (t > 0.45) v = 0;
            break;
        }
        case Inst::Snare: {
            phase[0] += 190 / kRate;
            float noise = rng.Next();
            float hi = noise - hp.Run(noise);
            v = 0.8f * hi * float(std::exp(-t / 0.11)) + 0.5f * float(std::sin(2 * kPi * phase[0])) * float(std::exp(-t / 0.05));
            if (t > 0.4) v = 0;
            v *= 0.8f;
            break;
        }
        case Inst::Clap: {
            float noise = rng.Next();
            float hi = noise - hp.Run(noise);
            double g = 0;
            // Three bursts start at 0, 11 and 22 ms. The first two decay with 8 ms and the last
            // with 90 ms, and taking the loudest rather than the sum keeps g at 1 or below.
            for (double at : {0.0, 0.011, 0.022}) if (t >= at) g = std::max(g, std::exp(-(t - at) / (at < 0.02 ? 0.008 : 0.09)));
            v = hi * float(g) * 0.8f;
            if (t > 0.35) v = 0;
            break;
        }
        case Inst::Rim: {
            phase[0] += 820 / kRate;
            float noise = rng.Next();
            v = (0.6f * float(std::sin(2 * kPi * phase[0])) + 0.4f * (noise - hp.Run(noise))) * float(std::exp(-t / 0.02));
            if (t > 0.12) v = 0;
            break;
        }
        case Inst::Hat: case Inst::OpenHat: case Inst::Shaker: {
            float noise = rng.Next();
            float hi = noise - hp.Run(noise);
            double decay = n.inst == Inst::Hat ? 0.035 : n.inst == Inst::OpenHat ? 0.16 : 0.05;
            double attack = n.inst == Inst::Shaker ? 0.012 : 0.001;
            v = hi * float(t < attack ? t / attack : std::exp(-(t - attack) / decay)) * 0.5f;
            if (t > 0.6) v = 0;
            break;
        }
        case Inst::Pluck: break;
        }
        Put(out, start + i, v * vel, n.pan);
    }
}

Reverb::Reverb(float roomSize, float damping) : feedback_(roomSize), damping_(damping) {
    const int comb[6] = {1557, 1617, 1491, 1422, 1277, 1356};
    const int ap[3] = {556, 441, 341};
    for (int c = 0; c < 2; ++c) {
        // The second channel's lines are 23 samples longer, so one mono input comes back different
        // on each side. A line of 1557 samples lasts about 35 ms.
        for (int k = 0; k < 6; ++k) combs_[c][k].buf.assign(size_t(comb[k] + 23 * c), 0.0f);
        for (int k = 0; k < 3; ++k) allpasses_[c][k].buf.assign(size_t(ap[k] + 23 * c), 0.0f);
    }
}

void Reverb::Process(const Stereo& send, Stereo& out, float wet) {
    // Nothing is written past the last frame of `send`, so the ring after it is heard only if the
    // caller ends `send` with enough silence.
    out.Grow(send.frames());
    for (size_t i = 0; i < send.frames(); ++i) {
        const float in = (send.s[i * 2] + send.s[i * 2 + 1]) * 0.5f * 0.05f;
        for (int c = 0; c < 2; ++c) {
            float acc = 0;
            for (Comb& cb : combs_[c]) {
                float y = cb.buf[cb.pos];
                // This low-pass sits inside the loop, so more damping makes the treble die sooner
                // on each round. The feedback must stay below 1 for the echo to die out.
                cb.store = y * (1 - damping_) + cb.store * damping_;
                cb.buf[cb.pos] = in + cb.store * feedback_;
                cb.pos = (cb.pos + 1) % cb.buf.size();
                acc += y;
            }
            for (AllPass& a : allpasses_[c]) {
                // The comb outputs add up side by side, whereas the all-passes run one after
                // another, each taking the last one's y as its input.
                float b = a.buf[a.pos];
                float y = -acc + b;
                a.buf[a.pos] = acc + b * 0.5f;
                a.pos = (a.pos + 1) % a.buf.size();
                acc = y;
            }
            out.s[i * 2 + size_t(c)] += acc * wet;
        }
    }
}

}  // namespace music
