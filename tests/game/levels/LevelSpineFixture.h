// A small main scene built in code: the app controller, the preference singleton, the sound
// manager with two knock clips, the catalog, a level generator whose holders hold a few
// level maps, the game screen with its controller and HUD, and the two result panels.
#pragma once

#include <gtest/gtest.h>

#include "app/Controller.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "game/effects/EffectManager.h"
#include "game/levels/DataLoader.h"
#include "game/levels/GameController.h"
#include "game/levels/GameUI.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelMap.h"
#include "game/objects/BowlingBall.h"
#include "game/objects/Pin.h"
#include "persistence/PrefInfo1.h"
#include "services/DesktopAdSource.h"
#include "services/MasterControl.h"
#include "ui/GameOverPanel.h"
#include "ui/WinGamePanel.h"

namespace kegloop::test {

/// Moves right by one unit per second of game time: shows whether the clone's clock runs.
class Drifter : public engine::Component {
    ENGINE_COMPONENT(Drifter)
public:
    void Update() override { node().Translate({engine::Time::deltaTime(), 0, 0}); }
};

// What AddLevel puts into a map. With dynamic or statics false the whole branch is left out, and
// the number of balls or pins then has no effect.
struct LevelShape {
    int pins = 3;
    int balls = 1;
    bool dynamic = true;
    bool statics = true;
};

class LevelSpine : public ::testing::Test {
protected:
    void SetUp() override {
        // Opened before any component exists, so those that read preferences as they wake find an
        // empty store in memory and leave no file behind.
        engine::Prefs::OpenMainInMemory();
        engine::Audio::SetMixer(nullptr);
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::Seed(7);

        engine::Node* managers = scene.CreateNode("Managers");
        app = managers->AddComponent<Controller>();
        managers->AddComponent<PrefInfo1>();
        managers->AddComponent<DataLoader>();
        managers->AddComponent<EffectManager>();
        hub = managers->AddComponent<MasterControl>();
        // The ad source is not added here: adding MasterControl has to bring it along, so this
        // line must come after that one.
        managers->GetComponent<DesktopAdSource>()->headless = true;
        sound = managers->AddComponent<SoundManager>();
        for (const char* name : {"knock-a", "knock-b"}) {
            // 4410 zero samples at 44100 Hz in one channel make a tenth of a second of silence.
            // The two names let Knocks find the clips in the mixer's record.
            auto clip = engine::AudioClip::FromSamples(name, std::vector<int16_t>(4410), 44100, 1);
            engine::AudioClips::Put(clip);
            sound->pinKnockSFXs.emplace_back(clip);
        }

        levels = scene.CreateNode("Levels");
        generator = levels->AddComponent<LevelGenerator>();
        // The order matters: AddLevel picks a holder by the numeric value of its mode, so this
        // list has to follow the GameMode values.
        for (const char* mode : {"Normal", "Challenge", "Time", "Limit"})
            generator->mapholder.emplace_back(scene.CreateNode(mode, levels));

        engine::Node* game = scene.CreateNode("Game");
        gc = game->AddComponent<GameController>();  // hides its screen when it wakes
        gc->levelHolder = generator;
        gc->ui = scene.CreateNode("HUD", game)->AddComponent<GameUI>();
        app->gameController = gc;
        app->gameUI = gc->ui;

        engine::Node* win = scene.CreateNode("Win");
        // Switched off before the component is added, so the panel does not wake until the game
        // shows it; WinShown relies on this starting state.
        win->SetActive(false);
        winPanel = win->AddComponent<WinGamePanel>();
        winPanel->acceptInput = false;
        engine::Node* over = scene.CreateNode("GameOver");
        over->SetActive(false);
        overPanel = over->AddComponent<GameOverPanel>();
        overPanel->acceptInput = false;
        app->winGamePanel = winPanel;
        app->gameOverPanel = overPanel;
        // One frame lets the components start before the test body touches them.
        scene.RunFrames(1);
    }
    void TearDown() override { engine::Prefs::CloseMain(); }

    /// Appends a level map to the holder of `mode`, named "Level <number>" (by default the
    /// next child's number).
    LevelMap* AddLevel(GameMode mode, LevelShape shape = {}, int number = 0) {
        engine::Node* holder = generator->mapholder[size_t(mode)].Get();
        // Zero stands for the next free place: a holder with two children gets "Level 3". A number
        // given explicitly is used as it is, even if it leaves a gap or repeats a name.
        if (number == 0) number = holder->ChildCount() + 1;
        engine::Node* mapNode = scene.CreateNode("Level " + std::to_string(number), holder);
        // The map in the holder stays inactive, so its balls and its Drifter do not run there.
        // Start returns the controller's current map, which is the one to watch during play.
        mapNode->SetActive(false);
        LevelMap* map = mapNode->AddComponent<LevelMap>();
        engine::Node* temp = scene.CreateNode("Template", mapNode);
        if (shape.dynamic) {
            engine::Node* dyn = scene.CreateNode("Dynamic", temp);
            for (int i = 0; i < shape.balls; ++i) scene.CreateNode("Ball", dyn)->AddComponent<BowlingBall>();
            scene.CreateNode("Drifter", dyn)->AddComponent<Drifter>();
        }
        if (shape.statics) {
            engine::Node* st = scene.CreateNode("Static", temp);
            engine::Node* rack = scene.CreateNode("Rack", st);  // pins may sit deeper down
            for (int i = 0; i < shape.pins; ++i) scene.CreateNode("Pin", rack)->AddComponent<Pin>();
        }
        return map;
    }

    // A number above the mode's count is clamped by Get, so it yields the last level.
    const LevelData& Catalog(GameMode mode, int level) { return DataLoader::Instance->Load()[size_t(mode)].Get(level); }

    /// Starts `level` and lets the start-of-level freeze pass.
    LevelMap* Start(const LevelData& level) {
        // An ASSERT cannot be used here because it returns without a value, so a refused start is
        // recorded and the function still goes on.
        EXPECT_TRUE(app->ActiveGame(level));
        scene.RunFrames(14);
        return gc->levelMap.Get();
    }

    // Adding 0.5 rounds to the nearest frame: 0.33 seconds is 19.8 frames and runs 20, where plain
    // truncation would run 19.
    void RunSeconds(double s) { scene.RunFrames(int(s * 60 + 0.5)); }
    int Knocks() const {
        // Either clip may be played for a knock, so both are summed. Without a headless mixer the
        // count is 0.
        auto* m = engine::Audio::Headless();
        return m ? m->CountPlayed("knock-a") + m->CountPlayed("knock-b") : 0;
    }
    engine::Prefs& prefs() { return engine::Prefs::Main(); }
    bool WinShown() const { return winPanel->node().activeSelf(); }
    bool GameOverShown() const { return overPanel->node().activeSelf(); }

    // Owns the nodes and components that the raw pointers below refer to, so they are valid only
    // as long as it lives. TearDown runs before it is destroyed, with the preferences closed by
    // then.
    engine::Scene scene;
    Controller* app = nullptr;
    MasterControl* hub = nullptr;
    SoundManager* sound = nullptr;
    engine::Node* levels = nullptr;
    LevelGenerator* generator = nullptr;
    GameController* gc = nullptr;
    WinGamePanel* winPanel = nullptr;
    GameOverPanel* overPanel = nullptr;
};

}  // namespace kegloop::test
