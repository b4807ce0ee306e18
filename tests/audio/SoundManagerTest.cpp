// The sound manager on the headless mixer: the switches, the named levels, the throttles
// and the level music that follows one track with another.
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "persistence/PrefInfo1.h"

namespace kegloop {
namespace {

// Drives a SoundManager on a one-node scene and judges it by the plays the headless mixer recorded
// and by the volume, pitch and loop of its two sources, sfx for effects and sound for themes. Clip
// makes a silent clip of a given length and registers it, so plays can be counted by name and a
// track can end simply by running frames. Each test calls Make first, because prefs and sm are
// null until then. A switch saved after that is applied by UpdatePitch.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    auto clip = engine::AudioClip::FromSamples(name, std::vector<int16_t>(size_t(seconds * 44100)), 44100, 1);
    engine::AudioClips::Put(clip);
    return clip;
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::OpenMainInMemory();
        // mixer() dereferences Audio::Headless() unchecked, so every test relies on this call
        // leaving a headless mixer in place.
        engine::Audio::SetMixer(nullptr);
        // A fixed seed makes the random picks of takes and tracks the same on every run.
        engine::Random::Seed(3);
    }
    void TearDown() override { engine::Prefs::CloseMain(); }

    // The manager wakes with the switches as stored; its first frame applies them.
    void Make(int music = 1, int effects = 1) {
        engine::Node* n = scene.CreateNode("Managers");
        prefs = n->AddComponent<PrefInfo1>();
        prefs->SaveSound(music);
        prefs->SaveSfx(effects);
        // The switches are saved before this line because the manager reads them as it wakes. The
        // clips are filled in after it, but before the first frame runs.
        sm = n->AddComponent<SoundManager>();
        sm->button = Clip("button", 0.1f);
        sm->fuseSFX = Clip("fuse", 0.5f);
        sm->endChapter = Clip("cheer", 0.5f);
        sm->coin = Clip("coin", 0.2f);
        sm->stickAudio = {Clip("laugh", 0.2f), Clip("thief", 0.2f), Clip("hurt", 0.2f), Clip("whistle", 0.2f)};
        sm->stickAngry = {Clip("angry0", 0.2f), Clip("angry1", 0.2f), Clip("angry2", 0.2f)};
        sm->menuThemes = {Clip("menu", 30)};
        // Two seconds is short enough for a game track to end within a test, while the 30 s menu
        // theme outlasts the tests that play it.
        sm->gameThemes = {Clip("game-a", 2), Clip("game-b", 2)};
        scene.RunFrames(1);
    }
    engine::HeadlessMixer& mixer() { return *engine::Audio::Headless(); }
    int Count(const char* clip) { return mixer().CountPlayed(clip); }
    // Which of the two tracks is picked is random, so tests look at the sum.
    int GameTracks() { return Count("game-a") + Count("game-b"); }
    // Runs 60 frames a second: 3.05 s is 183 frames. Adding 0.5 keeps a product that lands just
    // under a whole number from losing a frame.
    void Seconds(double s) { scene.RunFrames(int(s * 60 + 0.5)); }

    // Fixture members are destroyed after TearDown, so the manager is still alive when the main
    // prefs close.
    engine::Scene scene;
    PrefInfo1* prefs = nullptr;
    SoundManager* sm = nullptr;
};

TEST_F(SoundManagerTest, SwitchedOffSourcesStayAtZeroWhateverLevelIsAsked) {
    Make(0, 0);
    EXPECT_EQ(sm->sfx->volume, 0);
    EXPECT_EQ(sm->sound->volume, 0);
    sm->ButtonSfx();
    sm->EndChapter();
    sm->Whistle();
    sm->Coin();
    sm->SetVol(0);
    sm->PauseGameTheme();
    sm->PlayMenuTheme();
    sm->PlayGameTheme();
    EXPECT_EQ(sm->sfx->volume, 0);
    EXPECT_EQ(sm->sound->volume, 0);
    EXPECT_EQ(Count("menu") + GameTracks(), 0) << "music switched off plays no theme at all";
    // Effects may be played while switched off, but at volume 0; themes are not played at all.
    for (const auto& p : mixer().played()) EXPECT_EQ(p.volume, 0) << p.clip << " was heard";

    sm->PlaySFX(sm->coin, 1);
    EXPECT_EQ(Count("coin"), 1) << "PlaySFX with effects off plays nothing (Coin's play was silent)";

    // Saving the switch is not enough on its own; UpdatePitch brings the source back to full
    // volume.
    prefs->SaveSfx(1);
    sm->UpdatePitch();
    EXPECT_EQ(sm->sfx->volume, 1);
}

TEST_F(SoundManagerTest, NamedSoundsSetTheirLevelOnTheEffectsSource) {
    Make();
    struct Case {
        void (SoundManager::*op)();
        float level;
    };
    // All these sounds share one source, so each call must set its own level and not inherit the
    // one before: Coin has to lift the 0.7 of EndChapter to 1.
    for (Case c : {Case{&SoundManager::EndChapter, 0.7f}, {&SoundManager::Coin, 1}, {&SoundManager::Alarm, 0.5f},
                   {&SoundManager::StarAppear, 0.8f}, {&SoundManager::ButtonSfx, 1}}) {
        (sm->*c.op)();
        EXPECT_FLOAT_EQ(sm->sfx->volume, c.level);
    }
    std::vector<float> whistles;
    for (int i = 0; i < 6; ++i) {
        sm->Whistle();
        whistles.push_back(sm->sfx->volume);
    }
    // The first whistle of a new manager is loud, then two are faint, and the pattern repeats
    // every three calls.
    EXPECT_EQ(whistles, (std::vector<float>{0.8f, 0.1f, 0.1f, 0.8f, 0.1f, 0.1f}));
}

TEST_F(SoundManagerTest, StickNeverPlaysTheSameTakeTwiceInARow) {
    Make();
    int last = -1;
    // Independent draws from three takes would almost certainly repeat within 60 calls, so this
    // many calls would expose a missing check.
    for (int i = 0; i < 60; ++i) {
        sm->Stick();
        EXPECT_NE(sm->temp, last);
        EXPECT_GE(sm->temp, 0);
        EXPECT_LT(sm->temp, 3);
        last = sm->temp;
    }
}

TEST_F(SoundManagerTest, FuseSoundsAtMostOnceASecond) {
    Make();
    sm->FuseSFX();
    Seconds(0.2);
    sm->FuseSFX();
    Seconds(0.2);
    sm->FuseSFX();
    EXPECT_EQ(Count("fuse"), 1);
    // The wait runs from the last fuse that sounded, not from the last request: the refused call
    // at 0.4 s is only 0.7 s back, yet this one plays.
    Seconds(0.7);  // 1.1 s after the first
    sm->FuseSFX();
    EXPECT_EQ(Count("fuse"), 2);
}

TEST_F(SoundManagerTest, MenuThemeLeavesAPendingFuseResetAlone) {
    Make();
    sm->PlayGameTheme();
    sm->FuseSFX();
    // If the switch to the menu theme stopped the pending reset as well, canPlayFUseSFX would stay
    // false and the fuse would remain silent.
    sm->PlayMenuTheme();  // ends the game-theme follower only
    Seconds(1.1);
    EXPECT_TRUE(sm->canPlayFUseSFX);
    sm->FuseSFX();
    EXPECT_EQ(Count("fuse"), 2);
}

TEST_F(SoundManagerTest, AGameTrackThatEndsIsFollowedByAnotherWithinASecond) {
    Make();
    sm->PlayGameTheme();
    EXPECT_EQ(GameTracks(), 1);
    EXPECT_FALSE(sm->sound->loop);
    // 2 s of track and up to 1 s until the check make 3 s at most. The second track starts at 2 s
    // or later and so cannot have ended yet, which makes the count exactly 2.
    Seconds(3.05);  // the 2 s track ended, the next check is at most 1 s later
    EXPECT_EQ(GameTracks(), 2);
    EXPECT_TRUE(sm->sound->isPlaying());

    sm->PlayMenuTheme();
    // 5 s is longer than a track and a check together, so a follower still running would have
    // shown itself.
    Seconds(5);
    EXPECT_EQ(GameTracks(), 2) << "the menu theme ends the follower";
    EXPECT_TRUE(sm->sound->loop);
}

TEST_F(SoundManagerTest, FrozenMusicStillCountsAsPlaying) {
    Make();
    sm->PlayGameTheme();
    sm->PauseSound();  // pitch 0
    EXPECT_TRUE(sm->sound->isPlaying());
    // Past the 3 s within which an ended 2 s track would have been replaced.
    Seconds(4);
    EXPECT_EQ(GameTracks(), 1) << "a frozen track is not replaced";
    sm->ContinueSound();
    EXPECT_EQ(sm->sound->pitch, 1);
}

TEST_F(SoundManagerTest, DuckedGameThemeResumesWithoutANewTrack) {
    Make();
    sm->PlayGameTheme();
    sm->PauseGameTheme();
    EXPECT_FLOAT_EQ(sm->sound->volume, 0.2f);
    EXPECT_TRUE(sm->isPause);
    // While isPause is set, this call just clears the flag. The track keeps playing and the volume
    // stays ducked.
    sm->PlayGameTheme();
    EXPECT_FALSE(sm->isPause);
    EXPECT_EQ(GameTracks(), 1);
    EXPECT_FLOAT_EQ(sm->sound->volume, 0.2f) << "the next level's set-up restores the volume";
}

TEST_F(SoundManagerTest, SwitchingMusicOnInALevelPlaysTheGameTheme) {
    Make(0, 1);
    sm->PlayGameTheme();  // a level starts with the music off
    EXPECT_EQ(GameTracks(), 0);
    prefs->SaveSound(1);
    sm->UpdatePitch();
    EXPECT_EQ(GameTracks(), 1);
    EXPECT_TRUE(sm->sound->isPlaying());
    Seconds(3.05);
    EXPECT_EQ(GameTracks(), 2) << "and its follower runs";

    sm->PlayMenuTheme();
    // Switching off and on again must find the menu theme still running, so its play count stays
    // at 1.
    prefs->SaveSound(0);
    sm->UpdatePitch();
    prefs->SaveSound(1);
    sm->UpdatePitch();
    EXPECT_EQ(Count("menu"), 1) << "a theme still playing is not restarted";
}

}  // namespace
}  // namespace kegloop
