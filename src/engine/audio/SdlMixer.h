// Plays voices through SDL2_mixer: clips in memory on mixer channels, streamed clips on
// SDL_mixer's single music stream (a second streamed clip replaces the first).
//
// SDL_mixer has no pitch, so a pitched voice plays a copy of its clip converted from
// rate × pitch to the device rate, cached per clip and per pitch (to 1/100). A pitch
// change while a voice plays restarts it at the same point of the clip in the new copy.
// Pitch 0 pauses the channel while the voice still counts as playing.
//
// Headroom: SDL_mixer adds the voices up and clamps the sum. So every voice is mixed at a
// quarter of its level (the device runs in float) and the sum, 12 dB under the clamp,
// goes through a look-ahead limiter that gives the 12 dB back and keeps the master under
// -1 dBFS: effects that pile up (every pin knock with an impact) are turned down for the
// moment they overlap instead of clipping.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Limiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixer final : public AudioMixer {
public:
    /// Opens the audio device; null after a logged error (keep the headless mixer then).
    static std::unique_ptr<SdlMixer> Open(int frequency = 44100, int bufferFrames = 1024);
    ~SdlMixer() override;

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

private:
    SdlMixer() = default;
    struct Converted {
        std::vector<uint8_t> bytes;  // device format
        size_t frames = 0;
        Mix_Chunk* whole = nullptr;  // shared by every channel that plays it from the start
    };
    struct ClipData {
        std::shared_ptr<const AudioClip> clip;
        std::unordered_map<int, Converted> byPitch;  // key: pitch × 100
        Mix_Music* music = nullptr;
    };
    struct Channel {
        uint32_t generation = 0;
        bool live = false, paused = false, loop = false, frozen = false, tailThenLoop = false;
        float volume = 1, pitch = 1;
        ClipData* data = nullptr;
        Mix_Chunk* chunk = nullptr;
        bool ownsChunk = false;   // a chunk that starts mid-clip is this channel's own
        double basePosition = 0;  // clip seconds at `startTicks`
        uint64_t startTicks = 0;
    };
    Channel* Find(VoiceId v);
    const Channel* Find(VoiceId v) const;
    ClipData& DataFor(const AudioClip& clip);
    const Converted* ConvertedFor(ClipData& d, float pitch);
    bool StartChannel(int index, Channel& ch, double fromSeconds);
    void FreeChunk(Channel& ch);
    void Reset(Channel& ch, const VoiceDef& def, ClipData& d);
    double ClipPosition(const Channel& ch) const;
    void ApplyVolume(uint32_t index, const Channel& ch);

    static void PostMix(void* self, uint8_t* stream, int bytes);
    static constexpr float kHeadroom = 0.25f;  // voices mix at this share of their level

    int frequency_ = 44100;
    bool floatDevice_ = false;
    std::unique_ptr<Limiter> limiter_;
    uint16_t format_ = 0;
    int channels_ = 2;
    size_t frameBytes_ = 4;
    static constexpr uint32_t kMusicSlot = 1;  // slot 0 is never a voice; slot i + 2 is channel i
    std::vector<Channel> slots_;
    std::unordered_map<const AudioClip*, ClipData> clips_;
    bool warnedStreamPitch_ = false;
};

}  // namespace engine
