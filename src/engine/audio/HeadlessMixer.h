// A mixer that plays nothing: voices run on a virtual clock advanced by the frame loop's
// real time and end when their clip would have ended. Every start is recorded.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

class HeadlessMixer final : public AudioMixer {
public:
    /// One recorded start of a clip.
    struct Played {
        std::string clip;    // the clip's name (its content path)
        std::string source;  // node that played it
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool oneShot = false;
        double time = 0;     // mixer clock, seconds
    };

    VoiceId Play(const AudioClip& clip, const VoiceDef& def) override;
    void Stop(VoiceId v) override;
    void SetVolume(VoiceId v, float volume) override;
    void SetPitch(VoiceId v, float pitch) override;
    void SetLoop(VoiceId v, bool loop) override;
    void Pause(VoiceId v) override;
    void Resume(VoiceId v) override;
    bool IsPlaying(VoiceId v) const override;
    float Position(VoiceId v) const override;
    void Advance(float realSeconds) override;
    bool Headless() const override { return true; }

    const std::vector<Played>& played() const { return played_; }
    void ClearRecord() { played_.clear(); }
    /// How many recorded starts were of `clip`.
    int CountPlayed(const std::string& clip) const;
    /// Voices that are playing now.
    int PlayingCount() const;
    /// Current volume of a voice (0 when it is not playing).
    float Volume(VoiceId v) const;
    double clock() const { return clock_; }

private:
    struct Voice {
        uint32_t generation = 0;
        bool live = false, paused = false, loop = false;
        float volume = 1, pitch = 1, position = 0, length = 0;
    };
    Voice* Find(VoiceId v);
    const Voice* Find(VoiceId v) const;
    std::vector<Voice> voices_{Voice{}};  // slot 0 stays empty
    std::vector<Played> played_;
    double clock_ = 0;
};

}  // namespace engine
