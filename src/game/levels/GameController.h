// Runs one attempt at a level: set-up through the level generator, the swipe on, the first
// outcome taken (a win or a loss; later reports are ignored), the win or game-over
// timeline (their countdowns stand still while a skip advertisement is open), the record
// of a win, the interstitial checkpoint, and the result panel.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "game/levels/ICleanable.h"
#include "game/levels/IOnLevelFinished.h"
#include "game/levels/OnBack.h"
#include "game/types/LevelData.h"

namespace engine {
class Camera;
}

namespace kegloop {

class LevelGenerator;
class LevelMap;
class GameUI;
class SliceController;

class GameController : public engine::Component, public IOnLevelFinished, public ICleanable, public OnBack {
    ENGINE_COMPONENT(GameController)
public:
    static GameController* Instance;

    int currentLevel = 0;
    LevelData selectedLevelData = LevelData::None();
    engine::Ref<LevelGenerator> levelHolder;
    engine::Ref<LevelMap> levelMap;
    engine::Ref<GameUI> ui;
    engine::Ref<SliceController> sliceController;
    engine::Ref<engine::Camera> cam;        // found when waking; may be empty
    engine::Ref<engine::Node> camTransform;
    bool isWon = false;
    bool isWaiting = false;
    int star = 1;
    bool isInGame = false;
    bool canDrag = false;
    bool isButtonDown = false;
    bool isClicked = false;
    bool canPress = false;
    bool canBack = false;
    bool isReplaying = false;
    int totalCoin = 0;
    int attempts = 0;           // attempts set up in this run
    uint64_t setUpFrame = 0;    // the scene's frame count when the last attempt was set up
    /// Called after each attempt's set-up (UI automation plays solutions from here); one
    /// observer, cleared by whoever set it.
    static inline std::function<void(GameController&)> onAttemptSetUp;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDestroy() override;

    /// Starts an attempt; false (logged) when the level has no map.
    bool SetUp(const LevelData& levelData);
    void Clean() override;
    void OnFinished(LevelMap* levelMap, int totalStar, bool isSkipped) override;
    void GameOver();
    void DisplayWinGame();
    void PrePareNextLevel(const LevelData& levelData);
    /// Switches the map of `levelData` on in its mode's holder and takes it as `levelMap`,
    /// ready for a start (`canPress` on, `isClicked` off); false when the scene has none.
    bool SelectMap(const LevelData& levelData);
    void ClearLevel();
    void ResetGame();
    void Show();
    void Active();
    void Deactive();
    void StopCorou();
    void Retry();
    void ToLevelMenu();
    void OnBackPressed();   // the back operation ("OnBack" is the marker's name)
    void PrepareGame(const LevelData& levelData);

private:
    /// `seconds` of game time, not counting the frames while `isWaiting` holds the level.
    engine::Routine PausableWait(float seconds);
    engine::Routine WinTimeline();
    engine::Routine GameOverTimeline();
    engine::Routine DelayRetry();
    engine::Routine DelayBack();
};

}  // namespace kegloop
