/*
 * Composes the game's tunes as lists of timed notes from short written plans. AllSongs describes
 * each song as a Plan of sections, and Compose walks the sections bar by bar: accompaniment first,
 * then drums, then a melody laid two bars at a time from random motifs. The voicing, the melody's
 * current pitch and the song's random generator are handed from bar to bar, so a bar depends on
 * those before it. Motifs use a separate generator for each section. A final pass shifts timing
 * and loudness slightly.
 */
#include "Songs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace music {

namespace {

// An xorshift generator: a state of zero would stay zero for good, so it must be seeded with
// something else.
struct Rng {
    uint32_t s;
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int Range(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo)); }  // [lo, hi)
    bool Chance(float p) { return float(Next() % 10000) < p * 10000; }
};

// A chord: its root in semitones above the key's tonic and its intervals above the root.
struct Chord {
    int root;
    std::vector<int> tones;
};
const std::vector<int> kMaj = {0, 4, 7}, kMin = {0, 3, 7}, kMaj7 = {0, 4, 7, 11}, kMin7 = {0, 3, 7, 10},
                       kDom7 = {0, 4, 7, 10}, kSus2 = {0, 2, 7}, kAdd9 = {0, 4, 7, 14};

enum class Style { Lounge, Pop, Minor, Dreamy, Dance };

// AllSongs fills this by position, so moving or inserting a field changes the meaning of the lists
// there. The same holds for Plan.
struct Section {
    std::vector<Chord> chords;  // one per bar
    bool melody = true;
    int intensity = 2;          // drums: 0 none, 1 light, 2 full
    Inst lead = Inst::Lead;
    int leadOctave = 0;         // shift of the melody's register, in octaves
    int motifSeed = 1;          // sections with the same seed share their tunes
    bool fill = true;           // a drum fill in the last bar
    bool ending = false;        // the last bar holds the tonic and lets it ring
    int transpose = 0;          // semitones: the lift of a late chorus
    bool doubled = false;       // a bell doubles the tune an octave up (the last chorus)
};

struct Plan {
    std::string name;
    double bpm;
    int tonic;           // midi of the key's tonic around the melody (e.g. 65 = F4)
    bool minor = false;
    Style style;
    bool loop;
    uint32_t seed;
    std::vector<Section> sections;
};

std::vector<int> ScaleOf(bool minor) { return minor ? std::vector<int>{0, 2, 3, 5, 7, 8, 10} : std::vector<int>{0, 2, 4, 5, 7, 9, 11}; }

// The key's scale with each note a semitone from a chord tone replaced by it (so a
// melody over E major in A minor sings G#).
std::vector<int> ScaleOver(const std::vector<int>& scale, const Chord& c) {
    std::vector<int> out = scale;
    for (int& s : out)
        for (int t : c.tones) {
            // pc counts semitones above the tonic, and a difference of 11 is also one semitone,
            // across the octave. Over {7, kMaj} in minor, tone 4 gives pc 11, which replaces both
            // 10 and 0; the double entry does no harm because Ladder asks just whether a class is
            // present.
            int pc = (c.root + t) % 12;
            if (std::abs(pc - s) == 1 || std::abs(pc - s) == 11) {
                // Chord tones already in the scale change nothing. Without this check a chord on 5
                // in a major key would also swallow the scale's 4.
                bool inScale = std::find(scale.begin(), scale.end(), pc) != scale.end();
                if (!inScale) s = pc;
            }
        }
    std::sort(out.begin(), out.end());
    return out;
}

// Every midi note of the scale (pitch classes relative to the tonic) between lo and hi.
std::vector<int> Ladder(int tonic, const std::vector<int>& pcs, int lo, int hi) {
    std::vector<int> out;
    for (int m = lo; m <= hi; ++m) {
        // % keeps the sign in C++, so 12 is added: note 60 over tonic 65 gives -5 and then class
        // 7. The list comes out in rising order, which the binary search in Realize needs.
        int pc = ((m - tonic) % 12 + 12) % 12;
        if (std::find(pcs.begin(), pcs.end(), pc) != pcs.end()) out.push_back(m);
    }
    return out;
}

bool IsChordTone(int midi, int tonic, const Chord& c) {
    int pc = ((midi - tonic - c.root) % 12 + 12) % 12;
    for (int t : c.tones)
        if (t % 12 == pc) return true;
    return false;
}

struct Hit {
    double at, len;
};
// Two-bar rhythms (beats) a motif can take.
const std::vector<std::vector<Hit>> kRhythms = {
    {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}, {4, 1.5}, {5.5, 0.5}, {6, 2}},
    {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 1.5}, {4, 0.5}, {4.5, 0.5}, {5, 1}, {6, 2}},
    {{0, 1.5}, {1.5, 0.5}, {2, 1.5}, {3.5, 0.5}, {4, 1}, {5, 1}, {6, 1.5}, {7.5, 0.5}},
    {{0.5, 0.5}, {1, 0.5}, {1.5, 1}, {2.5, 0.5}, {3, 1}, {4.5, 0.5}, {5, 0.5}, {5.5, 0.5}, {6, 2}},
    {{0, 0.75}, {0.75, 0.75}, {1.5, 0.5}, {2, 2}, {4, 0.75}, {4.75, 0.75}, {5.5, 0.5}, {6, 2}},
    {{0, 1}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}, {4, 1}, {5, 0.5}, {5.5, 0.5}, {6, 1}, {7, 1}},
};
const std::vector<std::vector<Hit>> kSlowRhythms = {
    {{0, 2}, {2, 1}, {3, 1}, {4, 3}, {7, 1}},
    {{0, 1.5}, {1.5, 0.5}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
    {{0, 1}, {1, 1}, {2, 2}, {4, 1.5}, {5.5, 0.5}, {6, 2}},
};
const std::vector<Hit> kCadence = {{0, 1}, {1, 1}, {2, 2}, {4, 4}};

// Both lists hold one entry per note. Realize reads steps[i] for each rhythm[i], so a new rhythm
// needs its steps resized, as Compose does for the cadence.
struct Motif {
    std::vector<Hit> rhythm;
    std::vector<int> steps;  // scale steps from the previous note
};

Motif MakeMotif(Rng& r, bool slow) {
    const auto& pool = slow ? kSlowRhythms : kRhythms;
    Motif m;
    m.rhythm = pool[size_t(r.Range(0, int(pool.size())))];
    // Repeated values act as weights: six of the fourteen entries move by a single step and one
    // leaps by 4. The 14 in Range has to match the length of this table.
    static const int kSteps[] = {-2, -1, -1, -1, 1, 1, 1, 2, 0, 3, -3, 2, -2, 4};
    for (size_t i = 0; i < m.rhythm.size(); ++i) m.steps.push_back(kSteps[r.Range(0, 14)]);
    return m;
}

// Plays `m` over two bars starting at `bar`, from `pitch` (updated), snapping strong
// beats and long notes to chord tones. `cadence` ends on the tonic.
void Realize(const Motif& m, const Plan& p, const std::vector<Chord>& bars, size_t bar, double beat0, int& pitch,
             int center, Inst inst, bool cadence, std::vector<Note>& out) {
    const auto base = ScaleOf(p.minor);
    for (size_t i = 0; i < m.rhythm.size(); ++i) {
        const Hit h = m.rhythm[i];
        // Starts below beat 4 fall in the first bar and the rest in the second, so a note at 4.5
        // follows the second chord. min keeps the index inside the section.
        const size_t b = std::min(bars.size() - 1, bar + size_t(h.at / 4));
        const Chord& c = bars[b];
        auto ladder = Ladder(p.tonic, ScaleOver(base, c), center - 10, center + 12);
        // Current position on the ladder, moved by the step; pulled back toward the centre.
        auto it = std::lower_bound(ladder.begin(), ladder.end(), pitch);
        // If the last pitch is not in this chord's scale, the search lands on the next higher
        // ladder note, possibly one past the end; the clamp below brings the index back.
        int idx = int(it - ladder.begin());
        int step = m.steps[i];
        // More than six semitones from the centre, a step leading further out is turned round, so
        // the tune does not stick at the ladder's end.
        if (pitch > center + 6 && step > 0) step = -step;
        if (pitch < center - 6 && step < 0) step = -step;
        idx = std::clamp(idx + step, 0, int(ladder.size()) - 1);
        int next = ladder[size_t(idx)];
        // Strong means beats 0, 2, 4 and 6, or a length of 1.5 and more. The exact comparison
        // works because the start times are multiples of a quarter beat, which a double holds
        // exactly.
        const bool strong = std::fmod(h.at, 2.0) == 0 || h.len >= 1.5;
        if (strong && !IsChordTone(next, p.tonic, c)) {
            // The nearest chord tone, up or down.
            for (int d = 1; d < 4; ++d) {
                // Looks up to three ladder steps away, upward first, so of two equally near chord
                // tones the higher wins. With none in reach the note stays as it was.
                if (idx + d < int(ladder.size()) && IsChordTone(ladder[size_t(idx + d)], p.tonic, c)) { next = ladder[size_t(idx + d)]; break; }
                if (idx - d >= 0 && IsChordTone(ladder[size_t(idx - d)], p.tonic, c)) { next = ladder[size_t(idx - d)]; break; }
            }
        }
        if (cadence && i + 1 == m.rhythm.size()) {
            // Home: the tonic nearest the centre.
            int best = next;
            // The second test lets a tonic replace any note that is not one. With tonic 65 and
            // centre 72 the candidates 65 and 77 lie 7 and 5 away, so the phrase ends on 77.
            for (int t = p.tonic - 24; t <= p.tonic + 24; t += 12)
                if (std::abs(t - center) < std::abs(best - center) || !((best - p.tonic) % 12 == 0)) best = t;
            next = best;
        }
        pitch = next;
        float vel = (std::fmod(h.at, 4.0) == 0 ? 0.9f : std::fmod(h.at, 1.0) == 0 ? 0.8f : 0.68f);
        out.push_back({beat0 + h.at, h.len * 0.92, pitch, vel, inst, 0.1f});
    }
}

// A voicing of `c` near `previous` (smallest total move) in [lo, hi].
std::vector<int> Voice(const Chord& c, int tonic, const std::vector<int>& previous, int lo, int hi) {
    std::vector<int> best;
    int bestCost = 1 << 30;
    const int n = int(c.tones.size());
    for (int inversion = 0; inversion < n; ++inversion)
        for (int octave = -2; octave <= 2; ++octave) {
            std::vector<int> v;
            for (int k = 0; k < n; ++k) {
                // Tones are folded into one octave, and those passed by the inversion go up by 12:
                // {0, 4, 7} in inversion 1 becomes 4, 7, 12.
                int t = c.tones[size_t((k + inversion) % n)] % 12 + ((k + inversion) >= n ? 12 : 0);
                v.push_back(tonic + c.root + t + 12 * octave);
            }
            std::sort(v.begin(), v.end());
            for (size_t k = 1; k < v.size(); ++k)
                while (v[k] <= v[k - 1]) v[k] += 12;
            if (v.front() < lo || v.back() > hi) continue;
            int cost = 0;
            // The first chord has nothing to follow and goes near the middle of the range. Later
            // ones add up how far each voice moves; when four notes follow three, the fourth is
            // measured from the old top voice.
            if (previous.empty()) cost = std::abs((v.front() + v.back()) / 2 - (lo + hi) / 2);
            else
                for (size_t k = 0; k < v.size(); ++k) cost += std::abs(v[k] - previous[std::min(k, previous.size() - 1)]);
            if (cost < bestCost) bestCost = cost, best = v;
        }
    // If no inversion fits the range, the chord is stacked on its root and the range ignored, so
    // the result is not empty; Accompany takes its front and back without a check.
    if (best.empty())
        for (int t : c.tones) best.push_back(tonic + c.root + t);
    return best;
}

void Drums(const Plan& p, int intensity, bool fill, bool lastBar, double b0, std::vector<Note>& out, Rng& r) {
    // The drum voices in RenderNote take no pitch from the note, so 60 is just a filler.
    auto hit = [&](double at, Inst inst, float vel, float pan = 0) { out.push_back({b0 + at, 0.25, 60, vel, inst, pan}); };
    if (intensity == 0) return;
    switch (p.style) {
    case Style::Lounge:
        hit(0, Inst::Kick, 0.55f);
        if (intensity > 1) hit(2.5, Inst::Kick, 0.35f);
        hit(1, Inst::Rim, 0.45f, -0.2f);
        hit(3, Inst::Rim, 0.45f, -0.2f);
        // The odd eighths come 0.08 of a beat late, at 0.58 instead of 0.5, which gives the swing.
        for (int e = 0; e < 8; ++e) hit(e * 0.5 + (e % 2 ? 0.08 : 0), Inst::Shaker, e % 2 ? 0.35f : 0.5f, 0.35f);
        break;
    case Style::Pop:
        hit(0, Inst::Kick, 0.9f);
        hit(2, Inst::Kick, 0.8f);
        if (intensity > 1) hit(2.5, Inst::Kick, 0.5f);
        hit(1, Inst::Snare, 0.7f, 0.1f);
        hit(3, Inst::Snare, 0.7f, 0.1f);
        for (int e = 0; e < 8; ++e) hit(e * 0.5, Inst::Hat, e % 2 ? 0.35f : 0.55f, 0.3f);
        if (intensity > 1 && r.Chance(0.3f)) hit(3.5, Inst::OpenHat, 0.35f, 0.3f);
        break;
    case Style::Minor:
        hit(0, Inst::Kick, 0.85f);
        hit(1.5, Inst::Kick, 0.5f);
        if (intensity > 1) hit(2.75, Inst::Kick, 0.45f);
        hit(2, Inst::Snare, 0.6f, 0.1f);
        for (int e = 0; e < 16; ++e)
            if (e % 2 == 0 || intensity > 1) hit(e * 0.25, Inst::Shaker, e % 4 == 2 ? 0.5f : 0.3f, 0.35f);
        hit(3.5, Inst::Rim, 0.4f, -0.3f);
        break;
    case Style::Dreamy:
        hit(0, Inst::Kick, 0.5f);
        if (intensity > 1) hit(2, Inst::Kick, 0.35f), hit(3, Inst::Rim, 0.3f, -0.2f);
        for (int e = 0; e < 4; ++e) hit(e + 0.5, Inst::Shaker, 0.3f, 0.4f);
        break;
    case Style::Dance:
        for (int q = 0; q < 4; ++q) hit(q, Inst::Kick, 0.9f);
        hit(1, Inst::Clap, 0.6f, 0.05f);
        hit(3, Inst::Clap, 0.6f, 0.05f);
        for (int q = 0; q < 4; ++q) hit(q + 0.5, Inst::OpenHat, 0.35f, 0.3f);
        if (intensity > 1)
            for (int e = 0; e < 16; ++e) hit(e * 0.25, Inst::Hat, e % 2 ? 0.2f : 0.3f, -0.3f);
        break;
    }
    if (fill && lastBar && intensity > 0) {
        Inst f = p.style == Style::Lounge || p.style == Style::Dreamy ? Inst::Rim : Inst::Snare;
        for (int s = 0; s < 4; ++s) hit(3 + s * 0.25, f, 0.35f + 0.1f * float(s), -0.1f);
    }
}

void Accompany(const Plan& p, const Chord& c, const Chord& next, double b0, int intensity, bool ending,
               std::vector<int>& voicing, std::vector<Note>& out, Rng& r) {
    // A tonic of 64 or more drops three octaves and a lower one two, which keeps the bass in a
    // similar register: 72 gives 36 and 62 gives 38. The next root below uses the same rule.
    const int bassRoot = p.tonic + c.root - (p.tonic >= 64 ? 36 : 24);
    auto bass = [&](double at, double len, int midi, float vel) {
        out.push_back({b0 + at, len, midi, vel, p.style == Style::Dance || p.style == Style::Minor ? Inst::SynthBass : Inst::Bass, 0});
    };
    // `voicing` is both input and result: the new chord moves as little as it can from the last
    // bar's. The range ends at the tonic, below the melody's usual centre seven semitones higher.
    voicing = Voice(c, p.tonic, voicing, p.tonic - 17, p.tonic);
    if (ending) {
        bass(0, 4, bassRoot, 0.8f);
        for (int m : voicing) out.push_back({b0, 4, m, 0.6f, p.style == Style::Lounge ? Inst::EPiano : Inst::Pad, 0});
        out.push_back({b0, 4, voicing.back() + 12, 0.5f, Inst::Bell, 0.3f});
        return;
    }
    const int fifth = bassRoot + 7;
    const int nextRoot = p.tonic + next.root - (p.tonic >= 64 ? 36 : 24);
    switch (p.style) {
    case Style::Lounge: {
        // Walking bass and a syncopated electric piano.
        int third = bassRoot + (std::find(c.tones.begin(), c.tones.end(), 3) != c.tones.end() ? 3 : 4);
        bass(0, 0.95, bassRoot, 0.8f);
        bass(1, 0.95, r.Chance(0.5f) ? third : fifth, 0.65f);
        bass(2, 0.95, fifth, 0.7f);
        // Leads into the next chord from a semitone away, on the near side: from 29 to 38 it plays
        // 37, from 38 to 31 it plays 32.
        bass(3, 0.95, nextRoot + (nextRoot > bassRoot ? -1 : 1), 0.6f);
        for (int m : voicing) {
            out.push_back({b0, 1.4, m, 0.55f, Inst::EPiano, -0.25f});
            out.push_back({b0 + 2.5, 1.0, m, 0.45f, Inst::EPiano, -0.25f});
        }
        if (intensity > 1)
            for (int m : voicing) out.push_back({b0, 3.9, m, 0.3f, Inst::Pad, 0.3f});
        break;
    }
    case Style::Pop: {
        bass(0, 1.4, bassRoot, 0.85f);
        bass(1.5, 0.45, bassRoot, 0.6f);
        bass(2, 0.95, fifth, 0.7f);
        bass(3, 0.45, bassRoot + 12, 0.6f);
        bass(3.5, 0.45, bassRoot, 0.55f);
        // A plucked arpeggio up and down the chord.
        std::vector<int> arp = voicing;
        // A triad gets a fourth note so that the indices 0 to 3 below all differ; with four-note
        // chords the added one is not reached.
        arp.push_back(voicing.front() + 12);
        const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int e = 0; e < 8; ++e)
            out.push_back({b0 + e * 0.5, 0.5, arp[size_t(order[e]) % arp.size()], e % 2 ? 0.5f : 0.65f, Inst::Pluck, -0.35f});
        if (intensity > 1)
            for (int m : voicing) out.push_back({b0, 3.9, m, 0.28f, Inst::Pad, 0.35f});
        break;
    }
    case Style::Minor: {
        // Syncopated synth bass, marimba off-beats and a pad underneath.
        bass(0, 0.7, bassRoot, 0.85f);
        bass(0.75, 0.7, bassRoot, 0.6f);
        bass(1.5, 0.45, bassRoot + 12, 0.6f);
        bass(2.5, 0.45, fifth, 0.65f);
        bass(3, 0.95, bassRoot, 0.65f);
        for (int m : voicing) out.push_back({b0, 3.9, m, 0.3f, Inst::Pad, -0.3f});
        for (double at : {0.5, 1.5, 2.5, 3.5})
            out.push_back({b0 + at, 0.4, voicing[size_t(int(at)) % voicing.size()] + 12, 0.45f, Inst::Marimba, 0.4f});
        break;
    }
    case Style::Dreamy: {
        bass(0, 2.9, bassRoot, 0.7f);
        bass(3, 0.95, fifth, 0.5f);
        for (int m : voicing) out.push_back({b0, 4, m, 0.35f, Inst::Pad, 0});
        // A harp: a slow broken chord over two octaves.
        std::vector<int> arp = voicing;
        for (int m : voicing) arp.push_back(m + 12);
        for (int e = 0; e < 8; ++e)
            if (intensity > 0 || e % 2 == 0)
                out.push_back({b0 + e * 0.5, 1.0, arp[size_t(e) % arp.size()], 0.4f + 0.05f * float(e % 3), Inst::Pluck,
                               e % 2 ? 0.45f : -0.45f});
        break;
    }
    case Style::Dance: {
        for (int e = 0; e < 4; ++e) {
            bass(e + 0.5, 0.45, bassRoot, 0.8f);
            if (intensity > 1) bass(e + 0.75, 0.2, bassRoot + 12, 0.5f);
        }
        for (double at : {0.5, 1.5, 2.5, 3.5})
            for (int m : voicing) out.push_back({b0 + at, 0.3, m + 12, 0.4f, Inst::Bell, -0.2f});
        if (intensity > 1)
            for (int m : voicing) out.push_back({b0, 3.9, m, 0.25f, Inst::Pad, 0.3f});
        break;
    }
    }
}

Song Compose(const Plan& p) {
    Song s;
    s.name = p.name;
    s.bpm = p.bpm;
    s.loop = p.loop;
    Rng r{p.seed};
    std::vector<int> voicing;
    double beat = 0;
    int pitch = p.tonic + 4;
    for (const Section& sec : p.sections) {
        // A copy of the plan carries the transposed tonic, so the helpers need not know about the
        // lift and the next section starts from the original key.
        Plan key = p;
        key.tonic += sec.transpose;
        const size_t bars = sec.chords.size();
        // The section's tunes: motifs from its own seed, so sections that share it share
        // the melody (and vary only where the chords differ).
        Rng mr{p.seed * 977u + uint32_t(sec.motifSeed) * 7919u};
        const bool slow = key.style == Style::Dreamy;
        Motif a = MakeMotif(mr, slow), b = MakeMotif(mr, slow);
        Motif cad = a;
        cad.rhythm = kCadence;
        // Realize needs a step for each of the four cadence notes. The rhythms above have at least
        // five notes, so this keeps the first four steps; -1 would fill in for a shorter motif.
        cad.steps.resize(kCadence.size(), -1);
        const int center = key.tonic + 7 + 12 * sec.leadOctave;
        for (size_t bar = 0; bar < bars; ++bar) {
            const double b0 = beat + 4.0 * double(bar);
            const Chord& next = sec.chords[(bar + 1) % bars];
            const bool last = bar + 1 == bars;
            Accompany(key, sec.chords[bar], next, b0, sec.intensity, sec.ending && last, voicing, s.notes, r);
            if (!(sec.ending && last)) Drums(key, sec.intensity, sec.fill, last, b0, s.notes, r);
            // Realize covers two bars at a time, so an odd last bar gets no melody.
            if (sec.melody && bar % 2 == 0 && bar + 1 < bars) {
                // Phrase of eight bars: A, A (over new chords), B, cadence.
                size_t slot = (bar / 2) % 4;
                // Bars 0, 2, 4 and 6 give slots 0 to 3, so a section of four bars ends after the
                // second A, without B or the cadence.
                const Motif& m = slot == 2 ? b : slot == 3 ? cad : a;
                // Each phrase starts from the same place, so sections with the same seed can
                // repeat their tune whatever was played before.
                if (slot == 0) pitch = center - 2;
                const size_t first = s.notes.size();
                Realize(m, key, sec.chords, bar, b0, pitch, center, sec.lead, slot == 3, s.notes);
                if (sec.doubled)
                    for (size_t i = first, end = s.notes.size(); i < end; ++i) {
                        // `end` was fixed before the loop because the copies go into the same
                        // vector, and the note is copied by value because push_back may move the
                        // storage.
                        Note d = s.notes[i];
                        d.midi += 12;
                        d.velocity *= 0.45f;
                        d.inst = Inst::Bell;
                        d.pan = -0.3f;
                        s.notes.push_back(d);
                    }
            }
        }
        beat += 4.0 * double(bars);
    }
    s.lengthBeats = beat;
    // Played by hand, nearly: every note a few milliseconds early or late and a little
    // louder or softer (the same in every pass of a loop, so the seam stays clean).
    Rng feel{p.seed ^ 0x5bd1e995u};
    for (Note& n : s.notes) {
        // Draws of 0 to 2000 become -1 to 1. Each note takes two draws in list order, so an
        // inserted note changes the feel of those after it.
        float late = float(int(feel.Next() % 2001) - 1000) / 1000.0f;
        float loud = float(int(feel.Next() % 2001) - 1000) / 1000.0f;
        // A hundredth of a beat is 6.25 ms at 96 bpm. max keeps a note at beat 0 from starting
        // before the song.
        n.beat = std::max(0.0, n.beat + 0.01 * double(late));
        n.velocity *= 1 + 0.08f * loud;
    }
    return s;
}

std::vector<Chord> Bars(std::initializer_list<Chord> chords, int times = 1) {
    std::vector<Chord> v;
    for (int t = 0; t < times; ++t) v.insert(v.end(), chords);
    return v;
}

}  // namespace

std::vector<Song> AllSongs() {
    std::vector<Plan> plans;
    {
        // The menu: an easy lounge in F, vibraphone and electric piano, looping.
        Plan p{"menu_theme", 96, 65, false, Style::Lounge, true, 11, {}};
        auto A = Bars({{0, kMaj7}, {9, kMin7}, {2, kMin7}, {7, kDom7}}, 2);
        auto B = Bars({{5, kMaj7}, {4, kMin7}, {9, kMin7}, {7, kDom7}, {5, kMaj7}, {7, kDom7}, {2, kMin7}, {7, kDom7}});
        // Motif seed 1 in the second and fourth sections brings the same tune back, the second
        // time doubled by the bell. The 32 bars of four beats last 80 s at 96 bpm, and the closing
        // chord on 7 leads back to the opening chord on 0.
        p.sections = {{Bars({{0, kMaj7}, {9, kMin7}, {2, kMin7}, {7, kDom7}}), false, 1, Inst::Bell, 0, 1},
                      {A, true, 1, Inst::Bell, 0, 1},
                      {B, true, 2, Inst::EPiano, 0, 2},
                      {A, true, 2, Inst::Lead, 0, 1, true, false, 0, true},
                      {Bars({{5, kMaj7}, {7, kDom7}, {2, kMin7}, {7, kDom7}}), false, 1, Inst::Bell, 0, 3}};
        plans.push_back(p);
    }
    {
        // Level music 1: bright pop in C, plucked guitar and a flute-like lead.
        Plan p{"game_rolling", 116, 72, false, Style::Pop, false, 23, {}};
        auto A = Bars({{0, kMaj}, {7, kMaj}, {9, kMin}, {5, kMaj}}, 2);
        auto B = Bars({{9, kMin}, {5, kMaj}, {0, kMaj}, {7, kMaj}, {5, kMaj}, {7, kMaj}, {4, kMin}, {9, kMin}});
        auto C = Bars({{5, kMaj}, {7, kMaj}, {4, kMin}, {9, kMin}, {2, kMin}, {7, kMaj}, {0, kSus2}, {7, kDom7}});
        // The last A and the ending are both lifted by 2, so the close lands on the tonic of the
        // raised key. The fourth section has intensity 0 and so no drums.
        p.sections = {{Bars({{0, kMaj}, {7, kMaj}, {9, kMin}, {5, kMaj}}), false, 1, Inst::Lead, 0, 1},
                      {A, true, 2, Inst::Lead, 0, 1},
                      {B, true, 2, Inst::Bell, 0, 2},
                      {Bars({{5, kMaj}, {7, kMaj}, {9, kMin}, {7, kMaj}}), true, 0, Inst::Pluck, 0, 4, false},
                      {C, true, 2, Inst::Lead, 0, 3},
                      {A, true, 2, Inst::Lead, 0, 1, true, false, 2, true},
                      {Bars({{5, kMaj}, {7, kMaj}, {0, kMaj}}), false, 1, Inst::Lead, 0, 1, false, true, 2}};
        plans.push_back(p);
    }
    {
        // Level music 2: A minor with a marimba tune over synth bass and shakers.
        Plan p{"game_swing", 104, 69, true, Style::Minor, false, 37, {}};
        auto A = Bars({{0, kMin}, {8, kMaj}, {3, kMaj}, {10, kMaj}}, 2);
        // The chords on 7 hold a tone at 11, outside the natural minor scale, so ScaleOver bends
        // the melody over those bars.
        auto B = Bars({{5, kMin}, {0, kMin}, {8, kMaj}, {7, kMaj}, {5, kMin}, {3, kMaj}, {8, kMaj}, {7, kDom7}});
        p.sections = {{Bars({{0, kMin}, {8, kMaj}, {3, kMaj}, {10, kMaj}}), false, 1, Inst::Marimba, 0, 1},
                      {A, true, 2, Inst::Marimba, 0, 1},
                      {B, true, 2, Inst::Lead, 0, 2},
                      {A, true, 1, Inst::Bell, 0, 3},
                      {B, true, 2, Inst::Marimba, 0, 2, true, false, 2, true},
                      {Bars({{5, kMin}, {7, kMaj}, {0, kMin}}), false, 1, Inst::Marimba, 0, 1, false, true, 2}};
        plans.push_back(p);
    }
    {
        // Level music 3: a slow dreamy drift in D, pad, harp and flute.
        Plan p{"game_drift", 84, 62, false, Style::Dreamy, false, 41, {}};
        auto A = Bars({{0, kAdd9}, {4, kMin}, {5, kMaj}, {0, kMaj}, {9, kMin}, {5, kMaj7}, {2, kMin7}, {7, kMaj}});
        auto B = Bars({{5, kMaj7}, {7, kMaj}, {4, kMin7}, {9, kMin}, {2, kMin7}, {7, kMaj}, {0, kSus2}, {7, kDom7}});
        // At intensity 0 the opening has no drums, and its harp plays four notes a bar instead of
        // eight.
        p.sections = {{Bars({{0, kAdd9}, {5, kMaj7}}), false, 0, Inst::Lead, 0, 1, false},
                      {A, true, 1, Inst::Lead, 0, 1},
                      {B, true, 2, Inst::Bell, 0, 2},
                      {A, true, 2, Inst::Lead, 0, 1, true, false, 0, true},
                      {Bars({{5, kMaj7}, {0, kAdd9}}), false, 1, Inst::Lead, 0, 1, false, true}};
        plans.push_back(p);
    }
    {
        // The offline advertisement's dance: four on the floor in G, looping.
        Plan p{"dance", 124, 67, false, Style::Dance, true, 53, {}};
        auto A = Bars({{0, kMaj}, {9, kMin}, {5, kMaj}, {7, kMaj}}, 2);
        auto B = Bars({{5, kMaj}, {7, kMaj}, {4, kMin}, {9, kMin}, {5, kMaj}, {7, kMaj}, {0, kMaj}, {7, kDom7}});
        // No section sets `ending` or a transpose, so the last chord, on 7, leads back to the
        // first bar in the same key.
        p.sections = {{Bars({{0, kMaj}, {9, kMin}, {5, kMaj}, {7, kMaj}}), false, 1, Inst::Lead, 0, 1},
                      {A, true, 2, Inst::Lead, 0, 1},
                      {B, true, 2, Inst::Bell, 0, 2},
                      {A, true, 2, Inst::Pluck, 0, 1},
                      {B, true, 2, Inst::Lead, 0, 2, true, false, 0, true},
                      {Bars({{5, kMaj}, {7, kMaj}, {0, kMaj}, {7, kDom7}}), false, 1, Inst::Lead, 0, 3}};
        plans.push_back(p);
    }
    std::vector<Song> songs;
    // Compose seeds its generators from the plan alone, so adding or reordering songs leaves the
    // notes of the others unchanged.
    for (const Plan& p : plans) songs.push_back(Compose(p));
    return songs;
}

}  // namespace music
