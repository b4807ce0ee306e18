/*
 * Drives one main voice and a list of one-shot voices on the shared mixer. Handles are good just
 * for the mixer epoch they were made in, so most calls compare epoch_ with Audio::Epoch() before
 * passing them on. Settings are stored in the fields first and then pushed to live voices, so they
 * also hold for the next Play. AudioSystem moves the mixer's clock once per frame.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace engine {

void AudioSource::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
}

const MethodTable* AudioSource::Methods() const {
    static const MethodTable t = MethodTable(Component::Methods())
                                     .Add("Play", &AudioSource::Play)
                                     .Add("Stop", &AudioSource::Stop)
                                     .Add("Pause", &AudioSource::Pause)
                                     .Add("Resume", &AudioSource::Resume);
    return &t;
}

void AudioSource::Awake() {
    scene().System<AudioSystem>();
    // The first eight one-shots then need no allocation during play.
    oneShots_.reserve(8);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    AudioMixer& m = Audio::Mixer();
    // Without this the old sound would play on with no handle left to stop it.
    if (Mine(voice_)) m.Stop(voice_);
    voice_ = {};
    // The source runs again as a whole: one-shots held by Pause would otherwise stay held
    // (and keep their mixer channels) until Stop.
    if (paused_ && epoch_ == Audio::Epoch())
        for (const OneShot& s : oneShots_) m.Resume(s.voice);
    paused_ = false;
    const AudioClip* c = clip.Get();
    if (!c) {
        Log::Warning("AudioSource on '", node().name(), "': Play without a clip",
                     clip.Empty() ? "" : " (the clip did not load)");
        return;
    }
    epoch_ = Audio::Epoch();
    // Clamped here because the public field can be set directly, past SetVolume.
    voice_ = m.Play(*c, {Mathf::Clamp01(volume), pitch, loop, false, node().name().c_str()});
}

void AudioSource::Stop() {
    AudioMixer& m = Audio::Mixer();
    if (Mine(voice_)) m.Stop(voice_);
    if (epoch_ == Audio::Epoch())
        for (const OneShot& s : oneShots_) m.Stop(s.voice);
    oneShots_.clear();
    voice_ = {};
    paused_ = false;
}

void AudioSource::Pause() {
    // A source that has never played has epoch 0, so pausing it does nothing and leaves paused_
    // false.
    if (paused_ || epoch_ != Audio::Epoch()) return;
    paused_ = true;
    AudioMixer& m = Audio::Mixer();
    if (voice_) m.Pause(voice_);
    for (const OneShot& s : oneShots_) m.Pause(s.voice);
}

void AudioSource::Resume() {
    if (!paused_) return;
    // Cleared before the epoch check, so a source paused under a replaced mixer does not stay
    // marked as paused.
    paused_ = false;
    if (epoch_ != Audio::Epoch()) return;
    AudioMixer& m = Audio::Mixer();
    if (voice_) m.Resume(voice_);
    for (const OneShot& s : oneShots_) m.Resume(s.voice);
}

bool AudioSource::isPlaying() const { return !paused_ && Mine(voice_) && Audio::Mixer().IsPlaying(voice_); }

float AudioSource::time() const { return Mine(voice_) ? Audio::Mixer().Position(voice_) : 0.0f; }

// Compacts the list in place and keeps its order: if the first of three voices has ended, the
// other two move to slots 0 and 1. Paused voices count as playing to the mixer, so they are kept.
void AudioSource::Prune() {
    AudioMixer& m = Audio::Mixer();
    size_t w = 0;
    for (const OneShot& s : oneShots_)
        if (m.IsPlaying(s.voice)) oneShots_[w++] = s;
    oneShots_.resize(w);
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
    if (!c) {
        Log::Warning("AudioSource on '", node().name(), "': PlayOneShot without a clip");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '", node().name(), "': PlayOneShot on a disabled source is not heard");
        return;
    }
    AudioMixer& m = Audio::Mixer();
    // Handles from a replaced mixer are dropped before Prune could ask the new one about them.
    if (epoch_ != Audio::Epoch()) {
        oneShots_.clear();
        voice_ = {};
        epoch_ = Audio::Epoch();
    }
    Prune();
    float scale = std::max(0.0f, volumeScale);
    VoiceId v = m.Play(*c, {Mathf::Clamp01(volume * scale), pitch, false, true, node().name().c_str()});
    // Keeps the unclamped scale so later volume changes work out: volume 0.5 at scale 3 plays at
    // 1, and SetVolume(0.2) then brings it to 0.6.
    if (v) oneShots_.push_back({v, scale});
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    // Cached under its name first, so a lookup by the path the new ref carries finds this clip.
    if (c) AudioClips::Put(c);
    clip = AudioClipRef(std::move(c));
}

void AudioSource::SetVolume(float v) {
    volume = Mathf::Clamp01(v);
    if (epoch_ != Audio::Epoch()) return;
    AudioMixer& m = Audio::Mixer();
    if (voice_) m.SetVolume(voice_, volume);
    for (const OneShot& s : oneShots_) m.SetVolume(s.voice, Mathf::Clamp01(volume * s.scale));
}

void AudioSource::SetPitch(float p) {
    pitch = std::max(0.0f, p);
    if (epoch_ != Audio::Epoch()) return;
    AudioMixer& m = Audio::Mixer();
    if (voice_) m.SetPitch(voice_, pitch);
    for (const OneShot& s : oneShots_) m.SetPitch(s.voice, pitch);
}

void AudioSource::SetLoop(bool on) {
    loop = on;
    // One-shots are left out because they never loop.
    if (Mine(voice_)) Audio::Mixer().SetLoop(voice_, on);
}

void AudioSystem::LateAdvance(float, float unscaledDt) {
    // Just the current scene advances the mixer; with several scenes updating, its clock would
    // otherwise run several times too fast.
    if (Scene::Current() == &scene_) Audio::Mixer().Advance(unscaledDt);
}

}  // namespace engine
