// The sound device behind every audio source. Two backends: SdlMixer plays through
// SDL2_mixer; HeadlessMixer plays nothing, keeps time on the frame clock and records
// what was played, so tests can check sounds. Until a platform installs one, the
// headless mixer is in use.
//
// Voices are handles {index, generation}: a handle whose sound has ended simply reads
// as not playing, and calls on it do nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

struct VoiceId {
    uint32_t index = 0;  // 0 is never a voice
    uint32_t generation = 0;
    constexpr bool operator==(const VoiceId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

/// How a voice starts.
struct VoiceDef {
    float volume = 1;      // 0..1, the source volume times any one-shot scale
    float pitch = 1;       // playback speed; 0 freezes the voice in place
    bool loop = false;
    bool oneShot = false;  // recorded as such; one-shots never loop
    const char* source = "";  // name of the node that plays it (for the record)
};

class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    /// Starts `clip`; an empty handle when it cannot play (logged).
    virtual VoiceId Play(const AudioClip& clip, const VoiceDef& def) = 0;
    virtual void Stop(VoiceId v) = 0;
    virtual void SetVolume(VoiceId v, float volume) = 0;
    virtual void SetPitch(VoiceId v, float pitch) = 0;
    virtual void SetLoop(VoiceId v, bool loop) = 0;
    virtual void Pause(VoiceId v) = 0;
    virtual void Resume(VoiceId v) = 0;
    /// Started and not yet ended or stopped (paused voices count as playing here).
    virtual bool IsPlaying(VoiceId v) const = 0;
    /// Seconds into the clip.
    virtual float Position(VoiceId v) const = 0;
    /// Advances the mixer's own clock by `realSeconds` (headless voices end on it).
    virtual void Advance(float /*realSeconds*/) {}
    virtual bool Headless() const { return false; }
};

class HeadlessMixer;

/// The mixer in use.
class Audio {
public:
    static AudioMixer& Mixer();
    /// Installs a backend (null: back to a fresh headless mixer). Voices of the old one end.
    static void SetMixer(std::unique_ptr<AudioMixer> mixer);
    /// The headless mixer when it is the one in use, else null.
    static HeadlessMixer* Headless();
    /// Bumped by every SetMixer: voices of an older epoch belong to a mixer that is gone.
    static uint32_t Epoch();
};

}  // namespace engine
