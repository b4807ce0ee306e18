// The SDL2_mixer backend on SDL's dummy audio driver: clips convert to the device format
// and voices start, change and stop without the device complaining.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/audio/SdlMixer.h"
#include "engine/audio/SoundSynth.h"

using namespace engine;

TEST(SdlMixerTest, VoicesPlayChangeAndStopOnTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto mixer = SdlMixer::Open();
    ASSERT_NE(mixer, nullptr) << SDL_GetError();
    auto clip = SoundSynth::Render(nlohmann::json::parse(R"({"layers": [{"wave": "sine", "duration": 2}]})"), "tone",
                                   "test");
    VoiceId v = mixer->Play(*clip, {0.5f, 1, false, false, "t"});
    ASSERT_TRUE(v);
    EXPECT_TRUE(mixer->IsPlaying(v));
    mixer->SetPitch(v, 1.5f);  // restarts on a resampled copy at the same point
    EXPECT_TRUE(mixer->IsPlaying(v));
    mixer->SetPitch(v, 0);
    EXPECT_TRUE(mixer->IsPlaying(v)) << "frozen counts as playing";
    mixer->Pause(v);
    mixer->Resume(v);
    mixer->SetPitch(v, 1);
    mixer->SetVolume(v, 0.2f);
    mixer->Stop(v);
    mixer->Advance(0);
    EXPECT_FALSE(mixer->IsPlaying(v));

    // Many voices at once: the mixer grows its channels.
    std::vector<VoiceId> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(mixer->Play(*clip, {0.1f, 1, true, false, "t"}));
    for (VoiceId id : voices) EXPECT_TRUE(mixer->IsPlaying(id));
    for (VoiceId id : voices) mixer->Stop(id);
}
