/*
 * Turns content paths into shared clips and remembers the outcome of each lookup. Get answers from
 * the cache and calls Load on a miss; Load resolves the path against the content root and picks a
 * decoder by extension, which ends in FromSamples for PCM or in Streamed for a clip holding just a
 * file name and a length. Cache keys are the path strings as given, so two spellings of one file
 * make two clips. The cache is shared state without a lock, so calls that touch it must not
 * overlap.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int sampleRate,
                                                  int channels) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    // A count other than 2 becomes mono without any remixing, so callers must pass data already
    // interleaved for one or two channels.
    c->channels_ = channels == 2 ? 2 : 1;
    c->sampleRate_ = sampleRate > 0 ? sampleRate : 44100;
    c->samples_ = std::move(samples);
    // Drops a trailing partial frame: 7 stereo samples become 6, which is 3 whole frames.
    c->samples_.resize(c->samples_.size() - c->samples_.size() % size_t(c->channels_));
    // Comes last because frameCount() divides by channels_: 22050 frames at 44100 Hz give 0.5 s.
    c->length_ = float(c->frameCount()) / float(c->sampleRate_);
    return c;
}

// Does not open the file. sampleRate_ and channels_ keep their defaults (44100 and 1) whatever the
// file holds.
std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, std::string file, float length) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    c->file_ = std::move(file);
    c->length_ = length;
    c->streamed_ = true;
    return c;
}

AudioClip::~AudioClip() = default;

namespace {

struct Cache {
    std::string root = KEGLOOP_CONTENT_DIR;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
};
// Built on first call, so static initializers elsewhere can use the cache too.
Cache& cache() {
    static Cache c;
    return c;
}

std::string Resolve(std::string_view path) {
    fs::path p(path);
    if (p.is_absolute()) return p.string();
    return (fs::path(cache().root) / p).string();
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::shared_ptr<AudioClip> LoadWav(const std::string& file, const std::string& name, bool stream) {
    SDL_AudioSpec wavFormat;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &wavFormat, &buf, &len)) {
        Log::Error("Sound: cannot decode WAV ", file, ": ", SDL_GetError());
        return nullptr;
    }
    int channels = wavFormat.channels >= 2 ? 2 : 1;
    if (stream) {
        // Uses the file's own channel count, not the reduced one, because len counts unconverted
        // bytes: 44100 Hz, 2 channels and 2 bytes make 176400 per second, so 352800 bytes last 2
        // s.
        float bytesPerSecond = float(wavFormat.freq) * float(wavFormat.channels) * float(SDL_AUDIO_BITSIZE(wavFormat.format) / 8);
        SDL_FreeWAV(buf);
        return AudioClip::Streamed(name, file, bytesPerSecond > 0 ? float(len) / bytesPerSecond : 0);
    }
    SDL_AudioCVT cvt;
    // The rate is the same on both sides, so just the sample format and the channel count change.
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, Uint8(channels), wavFormat.freq) < 0) {
        Log::Error("Sound: unsupported WAV format in ", file, ": ", SDL_GetError());
        SDL_FreeWAV(buf);
        return nullptr;
    }
    // SDL converts in place and the data may grow on the way, so the buffer needs len_mult times
    // the input size.
    std::vector<Uint8> work(size_t(len) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = int(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Sound: cannot convert WAV ", file, ": ", SDL_GetError());
        return nullptr;
    }
    // len_cvt is filled in by SDL_ConvertAudio, which is skipped when the file already has the
    // wanted format.
    size_t bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(len);
    std::vector<int16_t> pcm(bytes / 2);
    std::memcpy(pcm.data(), work.data(), pcm.size() * 2);
    return AudioClip::FromSamples(name, std::move(pcm), wavFormat.freq, channels);
}

std::shared_ptr<AudioClip> LoadOgg(const std::string& file, const std::string& name, bool stream) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
    if (!v) {
        Log::Error("Sound: cannot decode OGG ", file, " (stb_vorbis error ", error, ")");
        return nullptr;
    }
    float seconds = stb_vorbis_stream_length_in_seconds(v);
    stb_vorbis_info info = stb_vorbis_get_info(v);
    if (stream) {
        stb_vorbis_close(v);
        return AudioClip::Streamed(name, file, seconds);
    }
    int channels = info.channels >= 2 ? 2 : 1;
    std::vector<int16_t> pcm;
    // The extra frame covers rounding of the length: 1.5 s of 44100 Hz stereo reserves 66151 × 2
    // samples. A wrong estimate costs a reallocation, not data.
    pcm.reserve(size_t(seconds * float(info.sample_rate) + 1) * size_t(channels));
    short chunk[4096];
    for (;;) {
        // The size is given in shorts but the result counts frames, so a stereo call yields at
        // most 2048. Zero means the stream is at its end.
        int frames = stb_vorbis_get_samples_short_interleaved(v, channels, chunk, 4096);
        if (frames <= 0) break;
        pcm.insert(pcm.end(), chunk, chunk + size_t(frames) * size_t(channels));
    }
    stb_vorbis_close(v);
    return AudioClip::FromSamples(name, std::move(pcm), int(info.sample_rate), channels);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClips::Load(const std::string& path, bool decodeStreams) {
    std::string file = Resolve(path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Log::Error("Sound: no file ", file, " (clip \"", path, "\"); check the path under content/");
        return nullptr;
    }
    // The lower-case copy serves matching alone; the file is opened, and the clip named, with the
    // path as given.
    std::string lower = path;
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    bool stream = !decodeStreams &&
                  (lower.find(".stream.") != std::string::npos || lower.find("music/") != std::string::npos);
    // Tested before the stream flag matters: a recipe under music/ is still synthesized into
    // memory.
    if (EndsWith(lower, ".json")) return SoundSynth::FromFile(file, path);
    if (EndsWith(lower, ".wav")) return LoadWav(file, path, stream);
    if (EndsWith(lower, ".ogg")) return LoadOgg(file, path, stream);
    Log::Error("Sound: ", path, " is neither a recipe (.json) nor a WAV or OGG file");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClips::Get(std::string_view path) {
    if (path.empty()) return nullptr;
    auto& clips = cache().clips;
    std::string key(path);
    auto it = clips.find(key);
    if (it != clips.end()) return it->second;
    auto clip = Load(key);
    clips.emplace(key, clip);  // failures are remembered too: one error per path
    return clip;
}

void AudioClips::Put(std::shared_ptr<AudioClip> clip) {
    // Replaces what the name held, even a remembered failure. The move is only a cast until the
    // assignment runs, so name() still reads a live clip.
    if (clip) cache().clips[clip->name()] = std::move(clip);
}

// Clips already cached stay under their keys; Clear is needed before those paths are looked up
// under the new root.
void AudioClips::SetContentRoot(std::string root) { cache().root = std::move(root); }
const std::string& AudioClips::ContentRoot() { return cache().root; }

int AudioClips::Preload(std::string_view folder) {
    std::string dir = Resolve(folder);
    std::error_code ec;
    int count = 0;
    // A folder that cannot be opened sets ec, which ends the loop at once with a count of 0.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string ext = it->path().extension().string();
        if (ext != ".json" && ext != ".wav" && ext != ".ogg") continue;
        // The key must equal what callers later pass to Get, hence relative to the root with
        // forward slashes.
        std::string rel = fs::relative(it->path(), cache().root, ec).generic_string();
        if (ec || rel.empty()) rel = it->path().string();
        // Counts clips that were cached before as well, but not those that failed to load.
        if (Get(rel)) ++count;
    }
    return count;
}

// Clips still held elsewhere live on, and an AudioClipRef that has resolved keeps its own.
void AudioClips::Clear() { cache().clips.clear(); }

const AudioClip* AudioClipRef::Get() const { return Shared().get(); }

std::shared_ptr<AudioClip> AudioClipRef::Shared() const {
    if (!resolved_) {
        // Set even if the lookup gives null, so a failed path is not asked for again until it
        // changes.
        resolved_ = true;
        clip_ = AudioClips::Get(path_);
    }
    return clip_;
}

}  // namespace engine
