/*
 * Keeps a table of voices that make no sound: Play fills a slot and records the start, Advance
 * moves the running ones along, and a voice that reaches its clip's length wraps or ends. A handle
 * pairs a slot index with a generation, and later calls look it up through Find, so a call on an
 * ended or replaced voice changes nothing and reads 0. Time moves only in Advance; between calls
 * positions stand still.
 */
#include "engine/audio/HeadlessMixer.h"

#include "engine/core/Math.h"

namespace engine {

namespace {
constexpr size_t kRecordCap = 8192;  // a long headless run keeps the latest starts
}

HeadlessMixer::Voice* HeadlessMixer::Find(VoiceId v) {
    if (!v || v.index >= voices_.size()) return nullptr;
    Voice& s = voices_[v.index];
    return s.live && s.generation == v.generation ? &s : nullptr;
}

const HeadlessMixer::Voice* HeadlessMixer::Find(VoiceId v) const { return const_cast<HeadlessMixer*>(this)->Find(v); }

VoiceId HeadlessMixer::Play(const AudioClip& clip, const VoiceDef& def) {
    uint32_t index = 0;
    // Slot 0 is skipped, which lets index 0 mean that no free slot was found.
    for (uint32_t i = 1; i < voices_.size(); ++i)
        if (!voices_[i].live) { index = i; break; }
    if (!index) {
        index = uint32_t(voices_.size());
        voices_.emplace_back();
    }
    Voice& s = voices_[index];
    // Raising the generation on reuse makes handles to the slot's previous voice stop matching in
    // Find.
    ++s.generation;
    s.live = true;
    s.paused = false;
    s.loop = def.loop && !def.oneShot;
    s.volume = Mathf::Clamp01(def.volume);
    s.pitch = std::max(0.0f, def.pitch);
    s.position = 0;
    s.length = clip.length();
    // At 8192 entries the oldest 4096 go in one move, so the shift is paid once per 4096 starts;
    // CountPlayed no longer sees them.
    if (played_.size() >= kRecordCap) played_.erase(played_.begin(), played_.begin() + kRecordCap / 2);
    played_.push_back({clip.name(), def.source ? def.source : "", s.volume, s.pitch, s.loop, def.oneShot, clock_});
    return {index, s.generation};
}

void HeadlessMixer::Stop(VoiceId v) {
    if (Voice* s = Find(v)) s->live = false;
}
void HeadlessMixer::SetVolume(VoiceId v, float volume) {
    if (Voice* s = Find(v)) s->volume = Mathf::Clamp01(volume);
}
void HeadlessMixer::SetPitch(VoiceId v, float pitch) {
    if (Voice* s = Find(v)) s->pitch = std::max(0.0f, pitch);
}
void HeadlessMixer::SetLoop(VoiceId v, bool loop) {
    if (Voice* s = Find(v)) s->loop = loop;
}
void HeadlessMixer::Pause(VoiceId v) {
    if (Voice* s = Find(v)) s->paused = true;
}
void HeadlessMixer::Resume(VoiceId v) {
    if (Voice* s = Find(v)) s->paused = false;
}
bool HeadlessMixer::IsPlaying(VoiceId v) const { return Find(v) != nullptr; }
float HeadlessMixer::Position(VoiceId v) const {
    const Voice* s = Find(v);
    return s ? s->position : 0.0f;
}
float HeadlessMixer::Volume(VoiceId v) const {
    const Voice* s = Find(v);
    return s ? s->volume : 0.0f;
}

void HeadlessMixer::Advance(float realSeconds) {
    clock_ += realSeconds;
    for (size_t i = 1; i < voices_.size(); ++i) {
        Voice& s = voices_[i];
        if (!s.live || s.paused) continue;
        s.position += realSeconds * s.pitch;
        if (s.position < s.length) continue;
        // In a 2 s clip a position of 4.5 wraps to 0.5, even when one step spans several rounds. A
        // zero length ends the voice, since fmod by 0 gives NaN.
        if (s.loop && s.length > 0) s.position = std::fmod(s.position, s.length);
        else s.live = false;
    }
}

int HeadlessMixer::CountPlayed(const std::string& clip) const {
    int n = 0;
    for (const Played& p : played_) n += p.clip == clip;
    return n;
}

int HeadlessMixer::PlayingCount() const {
    int n = 0;
    for (size_t i = 1; i < voices_.size(); ++i) n += voices_[i].live;
    return n;
}

}  // namespace engine
