// The pause panel over the real main scene: the pause button stops the level's clock, the
// panel works on real time, resume plays its clip back to the game, home leaves the level.
#include "UiFixture.h"

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "ui/PausePanel.h"

using namespace kegloop;

namespace {

// Drives the pause panel from the HUD's pause button, the back key and the panel's own buttons,
// and checks the effect on the engine clock and on the flags Controller keeps. UiFlow starts the
// game, SetUp adds the panel, and most tests open it with PressPause, while two call the pause
// handler directly. The time scale is process-wide, 0 while paused and 1 once the game has it
// back. Frames still run at scale 0, so RunSeconds moves the panel on while the level stands
// still.
class PausePanelTest : public kegloop::test::UiFlow {
protected:
    // The base goes first: it starts the game that puts Controller::Instance and its panel in
    // place.
    void SetUp() override {
        UiFlow::SetUp();
        pause = Controller::Instance->pausePanel.Get();
        ASSERT_NE(pause, nullptr);
    }
    // The extra 0.4 s (24 frames) is there because the button acts at the end of its press clip,
    // not on the touch itself.
    void PressPause() {
        Press(Find(hud->node(), "Pause"));
        RunSeconds(0.4f);
    }
    // Down and up go into separate frames, each opened by BeginFrame, so the game sees a whole key
    // press instead of both edges at once.
    void BackKey() {
        engine::Input::BeginFrame();
        engine::Input::Apply({engine::InputEvent::Type::KeyDown, {}, engine::Key::Back});
        scene.Frame(1.0 / 60);
        engine::Input::BeginFrame();
        engine::Input::Apply({engine::InputEvent::Type::KeyUp, {}, engine::Key::Back});
        scene.Frame(1.0 / 60);
    }
    PausePanel* pause = nullptr;
};

}  // namespace

TEST_F(PausePanelTest, PauseButtonStopsTheLevelAndResumeHandsItBack) {
    Controller* app = Controller::Instance;
    PressPause();
    ASSERT_TRUE(pause->node().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(app->isPausing);
    EXPECT_EQ(app->current, screen::pause);
    EXPECT_FALSE(app->canBack);
    EXPECT_FALSE(hud->node().activeInHierarchy());
    EXPECT_EQ(pause->levelText->text, "LEVEL 1");

    BackKey();
    EXPECT_TRUE(pause->node().activeSelf()) << "the back key is ignored while paused";

    // No release is sent, as the action comes from the press clip. After 12 frames the panel must
    // still be up, and after 36 more it must be gone, which brackets the closing clip.
    Press(Find(pause, "Card/Resume"), false);
    RunSeconds(0.2f);
    EXPECT_TRUE(pause->node().activeSelf()) << "the closing clip plays first";
    RunSeconds(0.6f);
    EXPECT_FALSE(pause->node().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(app->isPausing);
    EXPECT_TRUE(app->canBack);
    EXPECT_EQ(app->current, screen::game);
    EXPECT_TRUE(hud->node().activeInHierarchy());
}

// Two stops of the clock overlap here. Two frames after Retry the start freeze holds the scale at
// 0, and the pause arrives on top of it. The 30 frames that follow outlast the freeze (the fixture
// passes it in 20), so a freeze that simply restored the scale to 1 on ending would fail here.
TEST_F(PausePanelTest, PausingDuringTheStartFreezeStaysPausedWhenTheFreezeEnds) {
    Controller::Instance->Retry();
    Run(2);
    ASSERT_EQ(engine::Time::timeScale(), 0) << "the level's start freeze";
    Controller::Instance->OnClickPauseButton();
    RunSeconds(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    pause->ReturnGame();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PausePanelTest, ResumeSetsTheInLevelMusicLevelOnlyWhenMusicIsOn) {
    SoundManager* s = SoundManager::Instance;
    ASSERT_TRUE(s && s->sound);
    // The saved setting is changed before each pause. The volume is read straight after the click,
    // ahead of the closing clip, and the 0.8 s at the end of the pass lets the panel go before the
    // next pass pauses again.
    for (int musicOn : {1, 0}) {
        SCOPED_TRACE(musicOn);
        PrefInfo1::Instance->SaveSound(musicOn);
        s->UpdatePitch();
        Controller::Instance->OnClickPauseButton();
        pause->OnClickContinueButton();
        EXPECT_FLOAT_EQ(s->sound->volume, musicOn ? 0.5f : 0.0f);
        RunSeconds(0.8f);
        EXPECT_FALSE(pause->node().activeSelf());
    }
}

TEST_F(PausePanelTest, SwitchesShowTheirSourceAndStoreWhatIsPressed) {
    SoundManager* s = SoundManager::Instance;
    s->sfx->SetVolume(0.4f);  // a named sound lowered the effects: they are still on
    PressPause();
    EXPECT_TRUE(pause->SoundOn->activeSelf());
    EXPECT_FALSE(pause->soundOff->activeSelf());
    EXPECT_TRUE(pause->sfxOn->activeSelf());
    EXPECT_FALSE(pause->sfxOff->activeSelf());

    // Each switch is a pair of nodes with one showing at a time. Press refuses a hidden node, so
    // the off node can be pressed only after the on node has been.
    Press(pause->SoundOn.Get());
    RunSeconds(0.4f);
    EXPECT_FALSE(pause->SoundOn->activeSelf());
    EXPECT_TRUE(pause->soundOff->activeSelf());
    EXPECT_EQ(PrefInfo1::Instance->GetSound(), 0);
    EXPECT_EQ(s->sound->volume, 0);

    Press(pause->sfxOn.Get());
    RunSeconds(0.4f);
    EXPECT_TRUE(pause->sfxOff->activeSelf());
    EXPECT_EQ(PrefInfo1::Instance->GetSfx(), 0);
    EXPECT_EQ(s->sfx->volume, 0);

    // Pressed back to back, so the two press clips overlap and one wait covers both.
    Press(pause->soundOff.Get());
    Press(pause->sfxOff.Get());
    RunSeconds(0.4f);
    EXPECT_TRUE(pause->SoundOn->activeSelf());
    EXPECT_TRUE(pause->sfxOn->activeSelf());
    EXPECT_EQ(PrefInfo1::Instance->GetSound(), 1);
    EXPECT_EQ(PrefInfo1::Instance->GetSfx(), 1);
    EXPECT_TRUE(pause->node().activeSelf()) << "switching leaves the game paused";
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(PausePanelTest, HomeLeavesTheLevelWithTheClockRunning) {
    PressPause();
    Press(Find(pause, "Card/Home"), false);
    RunSeconds(0.4f);
    Controller* app = Controller::Instance;
    EXPECT_FALSE(pause->node().activeSelf());
    EXPECT_EQ(app->current, screen::home);
    // A scale left at 0 would outlive the level and hold up whatever runs on game time at home.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(app->isPausing);
    EXPECT_TRUE(app->canBack);
    EXPECT_FALSE(gc->node().activeSelf()) << "the level is gone";
}
