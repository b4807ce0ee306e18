// The SDL2_mixer backend on SDL's dummy audio driver: clips convert to the device format
// and voices start, change and stop without the device complaining.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "WavFile.h"
#include "engine/audio/OggEncoder.h"
#include "engine/audio/SdlMixer.h"
#include "engine/audio/SoundSynth.h"

using namespace engine;

TEST(SdlMixerTest, VoicesPlayChangeAndStopOnTheDevice) {
    // Must come before the device is opened, because SDL picks its audio driver then. The final 0
    // keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto mixer = SdlMixer::Open();
    ASSERT_NE(mixer, nullptr) << SDL_GetError();
    // Two seconds of tone have to outlast the calls up to Stop, or the checks in between would see
    // a voice that ended by itself.
    auto clip = SoundSynth::Render(nlohmann::json::parse(R"({"layers": [{"wave": "sine", "duration": 2}]})"), "tone",
                                   "test");
    VoiceId v = mixer->Play(*clip, {0.5f, 1, false, false, "t"});
    ASSERT_TRUE(v);
    EXPECT_TRUE(mixer->IsPlaying(v));
    mixer->SetPitch(v, 1.5f);  // restarts on a resampled copy at the same point
    EXPECT_TRUE(mixer->IsPlaying(v));
    // A clip resampled for pitch 0 would be endless, so the voice has to be held in place instead.
    mixer->SetPitch(v, 0);
    EXPECT_TRUE(mixer->IsPlaying(v)) << "frozen counts as playing";
    // Pausing and resuming a frozen voice must leave it in a state from which pitch 1 can carry
    // on.
    mixer->Pause(v);
    mixer->Resume(v);
    mixer->SetPitch(v, 1);
    mixer->SetVolume(v, 0.2f);
    mixer->Stop(v);
    // No time is added, so the voice is gone because of Stop and not because the clip ran out.
    mixer->Advance(0);
    EXPECT_FALSE(mixer->IsPlaying(v));

    // Many voices at once: the mixer grows its channels.
    std::vector<VoiceId> voices;
    // SDL_mixer starts with 8 channels, so 40 voices need more. All are checked only after the
    // last has started, which shows that none was taken over by a later one.
    for (int i = 0; i < 40; ++i) voices.push_back(mixer->Play(*clip, {0.1f, 1, true, false, "t"}));
    for (VoiceId id : voices) EXPECT_TRUE(mixer->IsPlaying(id));
    for (VoiceId id : voices) mixer->Stop(id);
}

TEST(SdlMixerTest, MusicStreamsLoopsFreezesAndStops) {
    namespace fs = std::filesystem;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The process id keeps runs at the same time apart, and the last folder must be called music
    // because that is what makes the loader stream the files.
    fs::path dir = fs::temp_directory_path() / ("kegloop-music-test-" + std::to_string(getpid())) / "music";
    fs::create_directories(dir);
    // A frame is 2 channels of 2 bytes, so 22050 * 4 bytes are exactly one second, the length
    // expected below.
    audiotest::WriteWav((dir / "theme.wav").string(), 22050, 2, 16, std::vector<uint8_t>(22050 * 4, 0));
    ASSERT_TRUE(engine::OggEncoder::Write((dir / "menu.ogg").string(), 44100, 1, std::vector<float>(44100, 0.0f)));
    auto clip = AudioClips::Load((dir / "theme.wav").string());
    auto ogg = AudioClips::Load((dir / "menu.ogg").string());
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(ogg, nullptr);
    EXPECT_TRUE(clip->streamed()) << "files under music/ stream";
    EXPECT_TRUE(ogg->streamed());
    EXPECT_NEAR(clip->length(), 1, 1e-3f);

    auto mixer = SdlMixer::Open();
    ASSERT_NE(mixer, nullptr);
    VoiceId menu = mixer->Play(*ogg, {1, 1, true, false, "music"});
    EXPECT_TRUE(mixer->IsPlaying(menu)) << "OGG streams through SDL_mixer";
    // This also takes the stream from the OGG, so menu is not asked about again.
    VoiceId v = mixer->Play(*clip, {0.6f, 1, true, false, "music"});
    ASSERT_TRUE(v);
    EXPECT_TRUE(mixer->IsPlaying(v));
    mixer->SetPitch(v, 0);  // the pause button freezes the music in place
    EXPECT_TRUE(mixer->IsPlaying(v));
    mixer->SetPitch(v, 1);
    mixer->SetVolume(v, 0.2f);
    VoiceId next = mixer->Play(*clip, {1, 1, false, false, "music"});
    EXPECT_FALSE(mixer->IsPlaying(v)) << "one stream at a time: the new one replaces it";
    EXPECT_TRUE(mixer->IsPlaying(next));
    mixer->Stop(next);
    EXPECT_FALSE(mixer->IsPlaying(next));
    // The parent is the folder named after this process, so music and both files go with it.
    fs::remove_all(dir.parent_path());
}
