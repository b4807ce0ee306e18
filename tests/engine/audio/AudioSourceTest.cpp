// Audio sources on the headless mixer: what they play is recorded, and voices run on
// real time, so they end on the frame clock whatever the game's time scale.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Builds a mono clip of zeros at 1000 samples a second, so the sample count is the length in
// milliseconds: 0.5 s becomes 500 samples. A fraction of a sample is cut off.
std::shared_ptr<AudioClip> Silence(const std::string& name, float seconds) {
    return AudioClip::FromSamples(name, std::vector<int16_t>(size_t(seconds * 1000), 0), 1000, 1);
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The mixer is replaced before the source exists, so no voice or record carries over from an
    // earlier test. If the assertion fails, the test body is not run and cannot use the null
    // pointer.
    void SetUp() override {
        Audio::SetMixer(nullptr);  // a fresh headless mixer for each test
        mixer = Audio::Headless();
        ASSERT_NE(mixer, nullptr);
        source = scene.CreateNode("speaker")->AddComponent<AudioSource>();
    }
    Scene scene;
    // Refers to the mixer installed by SetUp; once a test calls Audio::SetMixer again, it must not
    // be used.
    HeadlessMixer* mixer = nullptr;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, PlayingAClipIsRecordedAndEndsAfterItsLengthInRealTime) {
    source->SetClip(Silence("beep", 0.5f));
    source->SetVolume(0.6f);
    source->Play();
    // The record is made by Play itself, before any frame runs.
    ASSERT_EQ(mixer->played().size(), 1u);
    EXPECT_EQ(mixer->played()[0].clip, "beep");
    EXPECT_EQ(mixer->played()[0].source, "speaker");
    EXPECT_FLOAT_EQ(mixer->played()[0].volume, 0.6f);
    EXPECT_FALSE(mixer->played()[0].oneShot);

    Time::SetTimeScale(0);  // sounds do not stop with the game clock
    scene.RunFrames(27);     // 0.45 s
    EXPECT_TRUE(source->isPlaying());
    // This makes 31 frames, about 0.517 s, just past the 0.5 s length; 30 would land right on the
    // boundary.
    scene.RunFrames(4);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsAreRecordedAtTheirScaleTimesTheSourceVolume) {
    // The last two cases are the limits: a silent source still records its one-shot, at volume 0,
    // and a scale of 3 is held to a volume of 1.
    struct Case {
        float sourceVolume, scale, recorded;
    } cases[] = {{1, 0.8f, 0.8f}, {0.5f, 0.8f, 0.4f}, {0, 1, 0}, {1, 3, 1}};
    auto clip = Silence("pop", 0.1f);
    for (const Case& c : cases) {
        // Empties the record so that entry 0 belongs to this case.
        mixer->ClearRecord();
        source->SetVolume(c.sourceVolume);
        source->PlayOneShot(clip.get(), c.scale);
        ASSERT_EQ(mixer->played().size(), 1u);
        EXPECT_FLOAT_EQ(mixer->played()[0].volume, c.recorded) << c.sourceVolume << " x " << c.scale;
        EXPECT_TRUE(mixer->played()[0].oneShot);
    }
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's own clip";
}

TEST_F(AudioSourceTest, PausedIsNotPlayingAndResumesWhereItStopped) {
    source->SetClip(Silence("theme", 1.0f));
    source->Play();
    scene.RunFrames(30);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Two seconds of pause are longer than the whole clip, so if they counted it would have ended.
    // The position must still be the 0.5 s reached in the first 30 frames.
    scene.RunFrames(120);
    source->Resume();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    // The remaining half second takes 30 frames; two more get past the boundary.
    scene.RunFrames(32);
    EXPECT_FALSE(source->isPlaying());

    // Play after Pause starts the clip again and lets the held one-shots finish.
    source->PlayOneShot(Silence("pop", 0.2f).get());
    source->Pause();
    // The one-shot lasts only 12 frames, so it would be over by now if the pause did not hold it.
    // The theme has already ended, so the single voice counted is the one-shot.
    scene.RunFrames(30);
    EXPECT_EQ(mixer->PlayingCount(), 1) << "held, not ended";
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Half a second outlasts the 0.2 s one-shot but not the restarted 1 s clip, which leaves one
    // voice.
    scene.RunFrames(30);
    EXPECT_EQ(mixer->PlayingCount(), 1) << "only the clip: the one-shot ran out";
}

TEST_F(AudioSourceTest, PitchZeroFreezesTheClipButItStillCountsAsPlaying) {
    source->SetClip(Silence("theme", 0.5f));
    source->Play();
    scene.RunFrames(6);
    source->SetPitch(0);
    // Ten seconds would end the half-second clip many times over, but at pitch 0 its position must
    // stay at the 0.1 s played in the first 6 frames.
    scene.RunFrames(600);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 0.02f);
    source->SetPitch(2);  // the remaining 0.4 s of clip take 0.2 s
    // At double pitch 11 frames play about 0.37 s of the remaining 0.4 s, and 13 frames would play
    // 0.43 s, so the end falls between the two checks.
    scene.RunFrames(11);
    EXPECT_TRUE(source->isPlaying());
    scene.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingUntilStopped) {
    source->SetClip(Silence("loop", 0.2f));
    source->SetLoop(true);
    source->Play();
    // Two seconds are ten laps of the 0.2 s clip.
    scene.RunFrames(120);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(mixer->played()[0].loop);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopAndDeactivationSilenceOneShotsToo) {
    auto clip = Silence("long", 5);
    source->PlayOneShot(clip.get(), 1);
    // Playing the same clip again adds a second voice and does not cut off the first.
    source->PlayOneShot(clip.get(), 1);
    EXPECT_EQ(mixer->PlayingCount(), 2);
    source->Stop();
    EXPECT_EQ(mixer->PlayingCount(), 0);

    source->SetClip(clip);
    source->Play();
    source->PlayOneShot(clip.get(), 1);
    // Deactivation must end both the clip and the one-shot inside this call, as no frame runs
    // before the count.
    source->node().SetActive(false);
    EXPECT_EQ(mixer->PlayingCount(), 0);
}

TEST_F(AudioSourceTest, VolumeChangesReachSoundsAlreadyPlaying) {
    auto clip = Silence("long", 5);
    source->SetClip(clip);
    source->Play();
    source->PlayOneShot(clip.get(), 0.5f);
    source->SetVolume(0.4f);
    EXPECT_EQ(mixer->PlayingCount(), 2);
    // voices 1 and 2 in start order
    EXPECT_FLOAT_EQ(mixer->Volume({1, 1}), 0.4f);
    // The one-shot keeps its own scale apart from the source volume, so the change gives 0.4 * 0.5
    // = 0.2 and not 0.4. These fixed ids hold because SetUp installs a new mixer and this test
    // starts its voices in a known order.
    EXPECT_FLOAT_EQ(mixer->Volume({2, 1}), 0.2f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    Node* n = scene.CreateNode("music");
    // Keeps the component from being enabled until its clip and flag are set; the empty record
    // below shows that nothing started early.
    n->SetActive(false);
    auto* s = n->AddComponent<AudioSource>();
    s->SetClip(Silence("menu", 2));
    s->playOnAwake = true;
    EXPECT_TRUE(mixer->played().empty());
    n->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, MissingClipsLogAndPlayNothing) {
    // Has to exist before the calls below, since it is what the message is looked up in.
    Log::Capture log;
    source->clip.SetPath("sound/engine/no-such-sound.json");
    source->Play();
    // A null clip is accepted and leaves no record.
    source->PlayOneShot(nullptr, 1);
    EXPECT_TRUE(mixer->played().empty());
    EXPECT_TRUE(log.Contains("no-such-sound.json"));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, InstantiatedSourceFindsAClipMadeInCode) {
    source->SetClip(Silence("made-in-code", 1));
    // No file stands behind this clip, so the copy's reference has to resolve to the clip already
    // in memory.
    Node* copy = scene.Instantiate(&source->node());
    auto* s = copy->GetComponent<AudioSource>();
    ASSERT_NE(s->clip.Get(), nullptr);
    EXPECT_EQ(s->clip.Get()->name(), "made-in-code");
}

TEST_F(AudioSourceTest, ReplacingTheMixerLeavesOldVoicesBehind) {
    source->SetClip(Silence("a", 5));
    source->Play();
    // From here the fixture's mixer pointer is out of date, so the test asks only the source. Its
    // voice belonged to the old mixer and no longer counts as playing, yet the source keeps its
    // clip and can start it on the new one.
    Audio::SetMixer(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->SetVolume(0.5f);  // no voice of the new mixer is touched
    source->Stop();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}
