/*
 * Maps voice handles to mixer channels and keeps the state SDL_mixer doesn't track: pitch, clip
 * position and pause reasons. Play picks the music stream or a free channel, StartChannel plays a
 * converted copy from the clip's cache, and Advance notices ended channels, restarts loops and
 * frees slots. Sound is read on the audio thread while these methods run elsewhere, so a channel
 * must be halted or finished before its chunk is freed. Cached copies and loaded music stay until
 * the destructor.
 */
#include "engine/audio/SdlMixer.h"

#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

namespace {
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 128;
// Pitch 1.234 becomes 123. The floor of 1 keeps a tiny pitch from giving a source rate of zero.
int PitchKey(float pitch) { return std::max(1, int(std::lround(pitch * 100))); }
}  // namespace

// Each failure undoes what was started before it, so a null result leaves the audio subsystem as
// it was found.
std::unique_ptr<SdlMixer> SdlMixer::Open(int frequency, int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error("Audio: SDL audio does not start (", SDL_GetError(), "); sound stays off");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(frequency, AUDIO_F32SYS, 2, bufferFrames) != 0) {
        Log::Error("Audio: cannot open the audio device (", Mix_GetError(),
                   "); sound stays off. Headless runs set SDL_AUDIODRIVER=dummy");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixer> m(new SdlMixer());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with other values than those asked for, so conversions and byte counts
    // go by what it reports here.
    Mix_QuerySpec(&freq, &format, &channels);
    m->frequency_ = freq;
    m->format_ = format;
    m->channels_ = channels;
    // For stereo float this is 32 / 8 × 2 = 8 bytes.
    m->frameBytes_ = size_t(SDL_AUDIO_BITSIZE(format) / 8) * size_t(channels);
    m->floatDevice_ = format == AUDIO_F32SYS;
    if (m->floatDevice_) {
        // The limiter must exist before the callback is set, since the audio thread may call it at
        // once. The raw pointer stays good when the unique_ptr is returned: the object itself
        // doesn't move.
        m->limiter_ = std::make_unique<Limiter>(LimiterDef{.channels = channels, .sampleRate = float(freq)});
        Mix_SetPostMix(&SdlMixer::PostMix, m.get());
    } else {
        Log::Warning("Audio: the device is not in float; voices are summed without a limiter");
    }
    Mix_AllocateChannels(kInitialChannels);
    // Two slots more than channels: the unused slot 0 and the music slot.
    m->slots_.resize(kInitialChannels + 2);
    return m;
}

SdlMixer::~SdlMixer() {
    // The order matters. The callback goes first because it uses the limiter, then playback stops,
    // and only then are chunks, music and the bytes they point to released.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // This frees the chunks owned by single channels; the shared ones are freed once each, in the
    // loop over the clips.
    for (Channel& ch : slots_) FreeChunk(ch);
    for (auto& [clip, d] : clips_) {
        if (d.music) Mix_FreeMusic(d.music);
        for (auto& [key, conv] : d.byPitch)
            if (conv.whole) Mix_FreeChunk(conv.whole);
    }
    clips_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlMixer::Channel* SdlMixer::Find(VoiceId v) {
    if (!v || v.index >= slots_.size()) return nullptr;
    Channel& ch = slots_[v.index];
    return ch.live && ch.generation == v.generation ? &ch : nullptr;
}
const SdlMixer::Channel* SdlMixer::Find(VoiceId v) const { return const_cast<SdlMixer*>(this)->Find(v); }

// The clip must be owned by a shared_ptr. Holding it also keeps its address, the map key, from
// being reused by another clip. Channels keep pointers to the returned entry, which is sound
// because an unordered_map doesn't move its elements when it grows.
SdlMixer::ClipData& SdlMixer::DataFor(const AudioClip& clip) {
    ClipData& d = clips_[&clip];
    if (!d.clip) d.clip = clip.shared_from_this();  // held while the mixer lives: nothing dangles
    return d;
}

// The first play at a new pitch converts the whole clip on the calling thread; later ones find it
// in the cache. A failed conversion isn't cached, so the next play tries again.
const SdlMixer::Converted* SdlMixer::ConvertedFor(ClipData& d, float pitch) {
    int key = PitchKey(pitch);
    auto it = d.byPitch.find(key);
    if (it != d.byPitch.end()) return &it->second;
    const AudioClip& clip = *d.clip;
    // Declaring the source rate as rate × pitch makes SDL resample it faster or slower.
    int srcRate = std::max(1, int(std::lround(double(clip.sampleRate()) * key / 100.0)));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip.channels()), srcRate, format_, Uint8(channels_), frequency_) <
        0) {
        Log::Error("Audio: cannot convert clip \"", clip.name(), "\": ", SDL_GetError());
        return nullptr;
    }
    size_t srcBytes = clip.samples().size() * 2;
    Converted out;
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len ×
    // len_mult. The minimum of 16 gives an empty clip a real buffer as well.
    out.bytes.resize(std::max<size_t>(srcBytes * size_t(std::max(1, cvt.len_mult)), 16));
    std::memcpy(out.bytes.data(), clip.samples().data(), srcBytes);
    cvt.buf = out.bytes.data();
    cvt.len = int(srcBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Audio: cannot convert clip \"", clip.name(), "\": ", SDL_GetError());
        return nullptr;
    }
    // Cut from the working size to the bytes the conversion really produced, or the rest would
    // play as part of the clip.
    out.bytes.resize(cvt.needed ? size_t(cvt.len_cvt) : srcBytes);
    out.frames = out.bytes.size() / frameBytes_;
    // The headroom is put into the samples once, which leaves the channel volume its full range of
    // steps.
    if (floatDevice_) {
        float* f = reinterpret_cast<float*>(out.bytes.data());
        for (size_t i = 0, n = out.bytes.size() / sizeof(float); i < n; ++i) f[i] *= kHeadroom;
    }
    // The chunk made next only points into these bytes, so it's built from the copy that stays in
    // the cache, and that copy must not be resized afterwards.
    Converted& stored = d.byPitch.emplace(key, std::move(out)).first->second;
    if (stored.frames > 0)
        stored.whole = Mix_QuickLoad_RAW(stored.bytes.data(), Uint32(stored.frames * frameBytes_));
    return &stored;
}

void SdlMixer::FreeChunk(Channel& ch) {
    if (ch.chunk && ch.ownsChunk) Mix_FreeChunk(ch.chunk);  // a quick-loaded chunk does not own its bytes
    ch.chunk = nullptr;
    ch.ownsChunk = false;
}

// Works the position out from the clock: from 2 s, 500 ms at pitch 1.5 gives 2.75 s. The base and
// the start ticks must be renewed together when the pitch changes, or time already played would be
// counted at the new pitch. The cap at the length covers a voice that has ended but that Advance
// hasn't seen yet.
double SdlMixer::ClipPosition(const Channel& ch) const {
    if (ch.paused || ch.frozen) return ch.basePosition;
    double p = ch.basePosition + double(SDL_GetTicks64() - ch.startTicks) / 1000.0 * ch.pitch;
    double length = ch.data ? ch.data->clip->length() : 0;
    if (length > 0 && ch.loop) p = std::fmod(p, length);
    return length > 0 ? std::min(p, length) : p;
}

// Runs on the audio thread: the voices' sum back to full level, through the limiter.
void SdlMixer::PostMix(void* self, uint8_t* stream, int bytes) {
    auto* m = static_cast<SdlMixer*>(self);
    float* f = reinterpret_cast<float*>(stream);
    const size_t n = size_t(bytes) / sizeof(float);
    // Dividing by 0.25 undoes both the scaling of the converted clips and the lowered music
    // volume. The sum may now exceed 1, which float holds until the limiter brings it down.
    for (size_t i = 0; i < n; ++i) f[i] /= kHeadroom;
    m->limiter_->Process(f, n / size_t(m->channels_));
}

void SdlMixer::ApplyVolume(uint32_t index, const Channel& ch) {
    // SDL_mixer volumes are whole steps from 0 to 128. On a float device full music volume becomes
    // 0.25 × 128 = 32.
    int v = int(std::lround(Mathf::Clamp01(ch.volume) * MIX_MAX_VOLUME));
    if (index == kMusicSlot) {
        // The stream is mixed by SDL_mixer at its volume: the headroom goes there.
        Mix_VolumeMusic(floatDevice_ ? int(std::lround(Mathf::Clamp01(ch.volume) * kHeadroom * MIX_MAX_VOLUME)) : v);
        return;
    }
    Mix_Volume(int(index) - 2, v);
}

// Plays the channel's clip from `fromSeconds` at its pitch.
bool SdlMixer::StartChannel(int index, Channel& ch, double fromSeconds) {
    // The channel must already be silent, as the old chunk may be freed here: callers halt it
    // first or have found it finished.
    FreeChunk(ch);
    // A frozen voice with pitch 0 has no copy of its own; it's started on the pitch 1 copy and
    // paused below.
    const Converted* conv = ConvertedFor(*ch.data, ch.pitch > 0 ? ch.pitch : 1);
    if (!conv || conv->frames == 0) return false;
    double clipLength = std::max(1e-6, double(ch.data->clip->length()));
    // The start is taken as a share of the clip, because the copy's length depends on the pitch. A
    // 4 s clip at pitch 2 has 88200 frames at 44100 Hz, and 1 s into it is a quarter, frame 22050.
    size_t startFrame = size_t(std::clamp(fromSeconds / clipLength, 0.0, 1.0) * double(conv->frames));
    // A start at the very end would leave no frames to play, so it goes back to the beginning.
    if (startFrame >= conv->frames) startFrame = 0;
    if (startFrame == 0) {
        ch.chunk = conv->whole;  // no allocation for a play from the start
    } else {
        // Mix_QuickLoad_RAW takes a non-const pointer. The new chunk belongs to the channel, while
        // its bytes stay in the cache.
        uint8_t* bytes = const_cast<uint8_t*>(conv->bytes.data()) + startFrame * frameBytes_;
        ch.chunk = Mix_QuickLoad_RAW(bytes, Uint32((conv->frames - startFrame) * frameBytes_));
        ch.ownsChunk = ch.chunk != nullptr;
    }
    if (!ch.chunk) return false;
    // A loop resumed mid-clip plays its tail once, then loops the whole clip (in Advance).
    ch.tailThenLoop = ch.loop && startFrame > 0;
    // -1 repeats the chunk without end. A tail must not do so, or only the end of the clip would
    // be repeated.
    int loops = ch.loop && !ch.tailThenLoop ? -1 : 0;
    ApplyVolume(uint32_t(index) + 2, ch);
    if (Mix_PlayChannel(index, ch.chunk, loops) < 0) {
        Log::Error("Audio: cannot play \"", ch.data->clip->name(), "\": ", Mix_GetError());
        FreeChunk(ch);
        return false;
    }
    ch.basePosition = fromSeconds;
    ch.startTicks = SDL_GetTicks64();
    // A pitch change can restart a paused voice, so the pause has to be put back on the new
    // playback.
    if (ch.paused || ch.frozen) Mix_Pause(index);
    return true;
}

// A slot made ready for a new voice (a new generation: old handles stop matching).
void SdlMixer::Reset(Channel& ch, const VoiceDef& def, ClipData& d) {
    // Saved first, because the assignment below wipes the slot. It also drops the chunk pointer,
    // so the chunk must have been released before.
    uint32_t generation = ch.generation + 1;
    ch = Channel{};
    ch.generation = generation;
    ch.live = true;
    ch.loop = def.loop && !def.oneShot;
    ch.frozen = def.pitch <= 0;
    ch.volume = def.volume;
    ch.pitch = def.pitch;
    ch.data = &d;
}

VoiceId SdlMixer::Play(const AudioClip& clip, const VoiceDef& def) {
    ClipData& d = DataFor(clip);
    // The music slot is reused without looking for a free one; its new generation makes the
    // previous stream's handle invalid. The loaded music is kept with the clip for later plays.
    if (clip.streamed()) {
        if (!d.music) d.music = Mix_LoadMUS(clip.file().c_str());
        if (!d.music) {
            Log::Error("Audio: cannot stream ", clip.file(), ": ", Mix_GetError());
            return {};
        }
        Channel& ch = slots_[kMusicSlot];
        Reset(ch, def, d);
        ch.startTicks = SDL_GetTicks64();
        ApplyVolume(kMusicSlot, ch);
        if (Mix_PlayMusic(d.music, ch.loop ? -1 : 0) != 0) {
            Log::Error("Audio: cannot play music ", clip.file(), ": ", Mix_GetError());
            ch.live = false;
            return {};
        }
        if (ch.frozen) Mix_PauseMusic();
        if (def.pitch > 0 && std::fabs(def.pitch - 1) > 0.005f && !warnedStreamPitch_) {
            warnedStreamPitch_ = true;
            Log::Warning("Audio: streamed clip \"", clip.name(), "\" plays at pitch 1; only 0 (frozen) and 1 apply to streams");
        }
        return {kMusicSlot, ch.generation};
    }
    int free = -1;
    int count = int(slots_.size()) - 2;
    // A paused channel still counts as playing, so a paused voice keeps its channel.
    for (int i = 0; i < count; ++i)
        if (!Mix_Playing(i)) { free = i; break; }
    // Channels grow by 16, from 32 up to 128. Growing may move the slots, so the reference to the
    // chosen slot is taken only afterwards.
    if (free < 0 && count < kMaxChannels) {
        Mix_AllocateChannels(count + 16);
        slots_.resize(size_t(count + 16 + 2));
        free = count;
    }
    if (free < 0) {
        Log::Warning("Audio: all ", count, " channels busy; \"", clip.name(), "\" skipped");
        return {};
    }
    Channel& ch = slots_[size_t(free) + 2];
    // SDL_mixer may have finished this channel before Advance retired its voice, so what that
    // voice left is cleared here.
    ch.live = false;
    FreeChunk(ch);
    Reset(ch, def, d);
    if (!StartChannel(free, ch, 0)) {
        ch.live = false;
        return {};
    }
    return {uint32_t(free) + 2, ch.generation};
}

void SdlMixer::Stop(VoiceId v) {
    Channel* ch = Find(v);
    if (!ch) return;
    ch->live = false;
    // Halted before the chunk is freed, since the audio thread may still be reading it.
    if (v.index == kMusicSlot) Mix_HaltMusic();
    else Mix_HaltChannel(int(v.index) - 2);
    FreeChunk(*ch);
}

void SdlMixer::SetVolume(VoiceId v, float volume) {
    if (Channel* ch = Find(v)) {
        ch->volume = Mathf::Clamp01(volume);
        ApplyVolume(v.index, *ch);
    }
}

void SdlMixer::SetPitch(VoiceId v, float pitch) {
    Channel* ch = Find(v);
    if (!ch) return;
    pitch = std::max(0.0f, pitch);
    // Read before the pitch or the frozen flag changes, as both enter into the calculation.
    double at = ClipPosition(*ch);
    bool wasFrozen = ch->frozen;
    ch->frozen = pitch <= 0;
    if (v.index == kMusicSlot) {
        ch->basePosition = at;
        ch->startTicks = SDL_GetTicks64();
        // A stream can't be resampled, so its clock runs at 1 or stands still.
        ch->pitch = pitch > 0 ? 1 : 0;
        if (ch->frozen) Mix_PauseMusic();
        else if (wasFrozen && !ch->paused) Mix_ResumeMusic();
        return;
    }
    int channel = int(v.index) - 2;
    // The voice keeps its old pitch while frozen, so going back to that pitch just resumes the
    // channel.
    if (ch->frozen) {
        ch->basePosition = at;
        Mix_Pause(channel);
        return;
    }
    // Pitches 1.001 and 1.004 share key 100 and thus the same copy, so playback continues and only
    // the clock is renewed.
    if (PitchKey(pitch) == PitchKey(ch->pitch > 0 ? ch->pitch : 1)) {
        ch->pitch = pitch;
        ch->basePosition = at;
        ch->startTicks = SDL_GetTicks64();
        if (wasFrozen && !ch->paused) Mix_Resume(channel);
        return;
    }
    // Another key needs another copy, so the channel is halted and restarted at the same clip
    // position.
    ch->pitch = pitch;
    Mix_HaltChannel(channel);
    if (!StartChannel(channel, *ch, at)) ch->live = false;
}

void SdlMixer::SetLoop(VoiceId v, bool loop) {
    if (Channel* ch = Find(v)) ch->loop = loop;  // takes effect when the clip next ends
}

void SdlMixer::Pause(VoiceId v) {
    Channel* ch = Find(v);
    if (!ch || ch->paused) return;
    // Taken before the flag is set: once paused, ClipPosition returns the stored base.
    ch->basePosition = ClipPosition(*ch);
    ch->paused = true;
    if (v.index == kMusicSlot) Mix_PauseMusic();
    else Mix_Pause(int(v.index) - 2);
}

void SdlMixer::Resume(VoiceId v) {
    Channel* ch = Find(v);
    if (!ch || !ch->paused) return;
    ch->paused = false;
    // Restarting the clock here leaves the paused time out of the position. A voice that is also
    // frozen stays silent until SetPitch gives it a pitch above 0.
    ch->startTicks = SDL_GetTicks64();
    if (ch->frozen) return;
    if (v.index == kMusicSlot) Mix_ResumeMusic();
    else Mix_Resume(int(v.index) - 2);
}

bool SdlMixer::IsPlaying(VoiceId v) const {
    const Channel* ch = Find(v);
    if (!ch) return false;
    if (v.index == kMusicSlot) return Mix_PlayingMusic() != 0;
    // Between the end of a tail and the next Advance the channel is idle although the loop goes
    // on; the flag covers that gap.
    return Mix_Playing(int(v.index) - 2) != 0 || ch->tailThenLoop;
}

float SdlMixer::Position(VoiceId v) const {
    const Channel* ch = Find(v);
    return ch ? float(ClipPosition(*ch)) : 0.0f;
}

// The elapsed time is ignored because the device keeps its own. It still has to be called
// regularly, as the second part of a resumed loop starts here.
void SdlMixer::Advance(float) {
    Channel& music = slots_[kMusicSlot];
    if (music.live && !Mix_PlayingMusic()) music.live = false;
    for (size_t i = 2; i < slots_.size(); ++i) {
        Channel& ch = slots_[i];
        int channel = int(i) - 2;
        if (!ch.live || Mix_Playing(channel)) continue;
        // If the loop was switched off during the tail, or the restart fails, the voice ends like
        // any other.
        if (ch.tailThenLoop && ch.loop) {
            ch.tailThenLoop = false;
            if (StartChannel(channel, ch, 0)) continue;
        }
        ch.live = false;
        FreeChunk(ch);
    }
}

}  // namespace engine
