// Sound data. A clip is either decoded PCM in memory (sound effects: WAV, OGG or a
// synthesized recipe) or a file streamed while it plays (music). Clips are shared and
// immutable once made; a mixer keeps its own device-format copy and holds the clip
// while it plays.
//
// Clips are found by a path under content/ ("sound/engine/pop.json"): `.json` is a synth
// recipe (see SoundSynth.h), `.wav` and `.ogg` are decoded at load, except that a file
// named `*.stream.ogg` / `*.stream.wav`, or any file under a "music" folder, is streamed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    /// A clip of interleaved signed 16-bit samples.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples, int sampleRate,
                                                  int channels);
    /// A clip played from `file` while it plays; `length` in seconds (0 when unknown).
    static std::shared_ptr<AudioClip> Streamed(std::string name, std::string file, float length);
    ~AudioClip();

    const std::string& name() const { return name_; }
    /// Length in seconds at pitch 1.
    float length() const { return length_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    bool streamed() const { return streamed_; }
    /// The file a streamed clip plays from.
    const std::string& file() const { return file_; }
    /// Interleaved samples (empty for streamed clips).
    const std::vector<int16_t>& samples() const { return samples_; }
    size_t frameCount() const { return channels_ ? samples_.size() / size_t(channels_) : 0; }

private:
    AudioClip() = default;
    std::string name_;
    std::string file_;
    std::vector<int16_t> samples_;
    int sampleRate_ = 44100;
    int channels_ = 1;
    float length_ = 0;
    bool streamed_ = false;
};

/// The clip cache: each path is loaded once and shared.
class AudioClips {
public:
    /// The clip at `path` (under the content folder, or absolute), or null after a logged
    /// error when it cannot be read.
    static std::shared_ptr<AudioClip> Get(std::string_view path);
    /// Makes `clip` findable under its name (clips built in code, so copies can find them).
    static void Put(std::shared_ptr<AudioClip> clip);
    /// Loads without caching (tools and tests); `decodeStreams` decodes a streamed clip
    /// into memory too (to measure it).
    static std::shared_ptr<AudioClip> Load(const std::string& path, bool decodeStreams = false);
    /// Where relative clip paths are looked up (default: the build's content folder).
    static void SetContentRoot(std::string root);
    static const std::string& ContentRoot();
    /// Loads every recipe and sound file under `folder` now, so nothing is made during play.
    static int Preload(std::string_view folder);
    /// Drops every cached clip (tests).
    static void Clear();
};

/// A clip field: a path under content/, resolved on first use.
class AudioClipRef : public AssetRefBase {
public:
    AudioClipRef() = default;
    AudioClipRef(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)), resolved_(true) {
        if (clip_) path_ = clip_->name();
    }
    const char* Kind() const override { return "sound"; }
    /// The clip, or null when the path is empty or does not load.
    const AudioClip* Get() const;
    std::shared_ptr<AudioClip> Shared() const;
    explicit operator bool() const { return Get() != nullptr; }

protected:
    void OnPathChanged() override { clip_.reset(); resolved_ = false; }

private:
    mutable std::shared_ptr<AudioClip> clip_;
    mutable bool resolved_ = false;
};

}  // namespace engine
