// A sound emitter on a node: one clip of its own (music or a looping sound) plus any
// number of one-shots on top. Sounds run on real time: the game clock's time scale does
// not slow or stop them. Disabling the source or its node stops everything it plays.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioClipRef clip;
    float volume = 1;         // 0..1, applies to the own clip and to one-shots
    float pitch = 1;          // playback speed; 0 freezes the sound in place
    bool loop = false;
    bool playOnAwake = false;  // plays the clip each time the source is enabled

    void Fields(FieldVisitor& v) override;
    const MethodTable* Methods() const override;

    /// Plays the clip from its start (a playing clip restarts).
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    /// Continues after Pause.
    void Resume();
    /// The clip is playing (paused is not playing; frozen by pitch 0 is).
    bool isPlaying() const;
    /// Plays `c` once at `volumeScale` × volume, beside the clip.
    void PlayOneShot(const AudioClip* c, float volumeScale = 1);
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1) { PlayOneShot(c.Get(), volumeScale); }

    void SetClip(std::shared_ptr<AudioClip> c);
    void SetClip(const AudioClipRef& c) { clip = c; }
    void SetVolume(float v);
    void SetPitch(float p);
    void SetLoop(bool on);
    /// Seconds into the clip.
    float time() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale = 1;
    };
    bool Mine(VoiceId v) const { return v && epoch_ == Audio::Epoch(); }
    void Prune();
    VoiceId voice_;
    uint32_t epoch_ = 0;
    bool paused_ = false;
    std::vector<OneShot> oneShots_;
};

/// Advances the mixer's clock with the frame's real time (headless voices end on it).
class AudioSystem final : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene) : scene_(scene) {}
    void LateAdvance(float dt, float unscaledDt) override;

private:
    Scene& scene_;
};

}  // namespace engine
